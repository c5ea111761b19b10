#pragma once

#include <QImage>

// The background: a 640 x 480 light-blue sky with soft cumulus clouds, 8 bits per
// pixel with a palette of 65 colours.
QImage drawBackground();

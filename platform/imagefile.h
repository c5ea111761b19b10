#pragma once

#include <QImage>
#include <QString>

// Reads a picture file such as ":/assets/background.bmp" in the format its name ends
// in. A reader left to detect the format would first load every image format plugin
// installed and ask each whether it reads the file; ours are all built into Qt.
QImage readImageFile(const QString& path);

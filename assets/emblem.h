#pragma once

#include <QImage>

// The maker's four-pane flag, drawn pixel by pixel: as the Start button's 18 x 16
// glyph (256-colour palette, grey background meant to be transparent) and as the
// 32 x 32 sixteen-colour program icon with the two names in pixel lettering.
QImage drawGlyph();
QImage drawIcon();

#pragma once

class QApplication;
class QFont;
class QString;

// The period look: classic grey with 3D bevels, the same whatever the desktop's theme,
// and the standard face at the platform's standard size.
namespace LookAndFeel {
// A free sans-serif whose 11-pixel lines are 13 pixels high, as the layouts assume.
QString standardFace();
constexpr int standardPixelSize = 11;
// The standard face at the standard size, no style, rendered the way the whole program renders text.
QFont standardFont();

void apply(QApplication& app);
} // namespace LookAndFeel

#include "platform/autosizelabel.h"

#include <QFontMetrics>

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent) {}

void AutoSizeLabel::setText(const QString& text)
{
    QLabel::setText(text);
    // The layouts count a text as wide as its advances add up to, one line high.
    // QLabel's own size hint would add the ink that overhangs the last advance.
    // Resizing keeps the top-left corner where the description put it.
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text), metrics.height());
}

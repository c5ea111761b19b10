#include "platform/captionpanel.h"

#include <QAccessible>
#include <QPainter>
#include <qdrawutil.h>

CaptionPanel::CaptionPanel(QWidget* parent) : QWidget(parent)
{
    // The strip is no tab stop: the first focus goes to the button on it.
    setFocusPolicy(Qt::NoFocus);
}

void CaptionPanel::setCaption(const QString& caption)
{
    caption_ = caption;
    update();
    // Assistive technology reads the caption as the name, or as the description of a
    // panel named for what it plays.
    QAccessibleEvent event(this, accessibleName().isEmpty() ? QAccessible::NameChanged
                                                            : QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void CaptionPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    const QBrush face = colours.brush(QPalette::Button);
    qDrawShadePanel(&painter, rect(), colours, false, 1, &face);

    // Centred on the whole panel; a caption wider than the inside of the bevel runs
    // past both of its edges and is cut off there.
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.setClipRect(inside);
    painter.setPen(colours.color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, caption_);
}

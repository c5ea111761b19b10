#include "platform/glyphbutton.h"

#include "platform/imagefile.h"

#include <QBitmap>
#include <QStyleOptionButton>
#include <QStylePainter>

GlyphButton::GlyphButton(QWidget* parent) : QPushButton(parent) {}

void GlyphButton::setGlyph(const QPixmap& glyph)
{
    glyph_ = glyph;
    if (!glyph_.isNull()) {
        const QImage image = glyph_.toImage();
        const QRgb transparent = image.pixel(0, image.height() - 1);
        glyph_.setMask(QBitmap::fromImage(image.createMaskFromColor(transparent, Qt::MaskInColor)));
    }
    update();
}

void GlyphButton::setGlyphSource(const QString& path)
{
    glyphSource_ = path;
    setGlyph(QPixmap::fromImage(readImageFile(path)));
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    // The style draws bevel and focus rectangle; glyph and caption are laid out here,
    // because the style would not keep them together with one pixel between.
    QStyleOptionButton frame = option;
    frame.text.clear();
    frame.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, frame);

    const QFontMetrics metrics(font());
    const int gap = glyph_.isNull() ? 0 : 1;
    const int textWidth = metrics.horizontalAdvance(option.text);
    const int width = glyph_.width() + gap + textWidth;
    QPoint origin((option.rect.width() - width) / 2, 0);
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        origin += QPoint(1, 1);

    if (!glyph_.isNull()) {
        // The button's painter smooths scaled pictures; the glyph is pixel art and is
        // enlarged by whole pixels on a denser screen.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawPixmap(origin.x(), origin.y() + (option.rect.height() - glyph_.height()) / 2, glyph_);
    }
    const QRect textRect(origin.x() + glyph_.width() + gap, origin.y(), textWidth, option.rect.height());
    style()->drawItemText(&painter, textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                          option.palette, isEnabled(), option.text, QPalette::ButtonText);
}

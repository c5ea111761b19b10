#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button with a small picture left of its caption, one pixel between them,
// both centred together on the face. The colour of the picture's bottom-left pixel
// is drawn transparent so the button face shows through.
class GlyphButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
public:
    explicit GlyphButton(QWidget* parent = nullptr);

    QPixmap glyph() const { return glyph_; }
    void setGlyph(const QPixmap& glyph);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap glyph_;
};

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
    Q_PROPERTY(QString glyphSource READ glyphSource WRITE setGlyphSource)
public:
    explicit GlyphButton(QWidget* parent = nullptr);

    QPixmap glyph() const { return glyph_; }
    void setGlyph(const QPixmap& glyph);

    // The glyph from a resource path such as ":/assets/startglyph.bmp"; set by the form
    // description.
    QString glyphSource() const { return glyphSource_; }
    void setGlyphSource(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap glyph_;
    QString glyphSource_;
};

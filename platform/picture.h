#pragma once

#include <QImage>
#include <QWidget>

// A picture that can be drawn into: what is drawn becomes part of the picture and
// stays. The widget sizes itself to the picture.
class Picture : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString source READ source WRITE setSource)
public:
    explicit Picture(QWidget* parent = nullptr);

    // A resource path such as ":/assets/background.bmp"; set by the form description.
    QString source() const { return source_; }
    void setSource(const QString& path);

    // The picture as drawn so far: as the file holds it until something is drawn
    // into it or it is first shown.
    const QImage& image() const { return image_; }

    // Draws a code-page-1252 text with its top-left corner at (x, y) in picture pixels:
    // the standard face at 8 points, no style, window-text colour, on an opaque white
    // cell. Every text is drawn as it is, control codes included.
    void textOut(int x, int y, const QByteArray& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void makeDrawable();

    QString source_;
    QImage image_;
};

#pragma once

#include <QWidget>

// A panel with a raised one-pixel bevel and a one-line caption centred on the whole
// panel; a caption wider than the panel is cut off at both ends. Child controls lie
// on top of the caption.
class CaptionPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
public:
    explicit CaptionPanel(QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
};

#pragma once

#include <QLabel>
#include <QPointer>

// A label that resizes itself to its text whenever the text changes, keeping its
// top-left corner.
class AutoSizeLabel : public QLabel
{
    Q_OBJECT
    // QLabel's own property, declared again so that a text set through the meta-object
    // (setProperty, the form description) reaches setText below.
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText, which is not virtual, and resizes at once.
    void setText(const QString& text);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitText();
    void catchUp();
    void watchParent();

    QPointer<QWidget> watchedParent_;
    QString fittedText_;
};

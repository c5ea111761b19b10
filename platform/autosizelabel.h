#pragma once

#include <QLabel>

// A label that resizes itself to its text whenever the text changes, keeping its
// top-left corner.
class AutoSizeLabel : public QLabel
{
    Q_OBJECT
public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText on purpose: the form description and the handlers both
    // reach the label through this type.
    void setText(const QString& text);
};

#include "platform/autosizelabel.h"

#include <QEvent>
#include <QFontMetrics>

AutoSizeLabel::AutoSizeLabel(QWidget* parent) : QLabel(parent)
{
    watchParent();
}

void AutoSizeLabel::setText(const QString& text)
{
    QLabel::setText(text);
    fitText();
}

void AutoSizeLabel::fitText()
{
    // The layouts count a text as wide as its advances add up to, one line high.
    // QLabel's own size hint would add the ink that overhangs the last advance.
    // Resizing keeps the top-left corner where the description put it.
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(text()), metrics.height());
    fittedText_ = text();
}

void AutoSizeLabel::catchUp()
{
    if (text() != fittedText_)
        fitText();
}

// A caller holding a QLabel* reaches QLabel::setText, which only tells the parent
// that this label's size hint changed (a layout request, posted while both are
// shown). The label catches up then, or when it is shown; a label whose text was
// never set keeps the size its description gave it.
void AutoSizeLabel::watchParent()
{
    if (watchedParent_)
        watchedParent_->removeEventFilter(this);
    watchedParent_ = parentWidget();
    if (watchedParent_)
        watchedParent_->installEventFilter(this);
}

bool AutoSizeLabel::event(QEvent* event)
{
    if (event->type() == QEvent::ParentChange)
        watchParent();
    else if (event->type() == QEvent::Show)
        catchUp();
    return QLabel::event(event);
}

bool AutoSizeLabel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedParent_ && event->type() == QEvent::LayoutRequest)
        catchUp();
    return QLabel::eventFilter(watched, event);
}

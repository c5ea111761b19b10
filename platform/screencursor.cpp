/*
 * Keeps one program-wide cursor setting and pushes it onto every registered form and all of its
 * descendant widgets. Setting a non-default cursor first stores each widget's previous cursor in a
 * dynamic property. Returning to crDefault reads that property back, then either restores the
 * widget's own cursor or unsets the cursor, and clears the property.
 */
#include "platform/screencursor.h"

#include <QCursor>
#include <QList>
#include <QPointer>
#include <QWidget>

namespace {

TCursor current = crDefault;
QList<QPointer<QWidget>> forms;

// While the override lasts, each widget keeps what it showed before: its own cursor
// (the memo's text cursor) or none.
constexpr char cursorBeforeOverride[] = "_cursorBeforeOverride";

Qt::CursorShape shapeOf(TCursor cursor)
{
    return cursor == crHourGlass ? Qt::WaitCursor : Qt::ArrowCursor;
}

void override(QWidget* widget, Qt::CursorShape shape)
{
    // Only the first override records what came before. Going from hourglass to arrow therefore
    // still restores the widget's own cursor later, not the hourglass.
    if (!widget->property(cursorBeforeOverride).isValid()) {
        const bool hasOwn = widget->testAttribute(Qt::WA_SetCursor);
        widget->setProperty(cursorBeforeOverride,
                            hasOwn ? QVariant::fromValue(widget->cursor()) : QVariant(false));
    }
    widget->setCursor(shape);
}

void restore(QWidget* widget)
{
    const QVariant before = widget->property(cursorBeforeOverride);
    if (!before.isValid())
        return;
    if (before.typeId() == QMetaType::QCursor)
        widget->setCursor(before.value<QCursor>());
    else
        widget->unsetCursor();
    widget->setProperty(cursorBeforeOverride, QVariant());
}

void applyTo(QWidget* widget)
{
    if (current == crDefault)
        restore(widget);
    else
        override(widget, shapeOf(current));
}

void applyToForm(QWidget* form)
{
    applyTo(form);
    const auto children = form->findChildren<QWidget*>();
    for (QWidget* child : children)
        applyTo(child);
}

} // namespace

namespace ScreenCursor {

TCursor cursor()
{
    return current;
}

void setCursor(TCursor cursor)
{
    if (cursor == current)
        return;
    current = cursor;
    // A form destroyed without a call to removeForm leaves a null guard in the list, and that
    // entry is skipped.
    for (const auto& form : std::as_const(forms))
        if (form)
            applyToForm(form);
}

void addForm(QWidget* form)
{
    forms.append(form);
    if (current != crDefault)
        applyToForm(form);
}

void removeForm(QWidget* form)
{
    forms.removeAll(form);
}

} // namespace ScreenCursor

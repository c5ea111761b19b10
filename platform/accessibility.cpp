#include "platform/accessibility.h"

#include "platform/announcements.h"
#include "platform/captionpanel.h"
#include "platform/form.h"
#include "platform/picture.h"
#include "platform/taskbarentry.h"

#include <QAccessibleApplication>
#include <QAccessibleWidget>
#include <QApplication>

namespace {

// Qt makes a plain widget a filler, a window too; a form is a frame, or a dialog while
// it is shown modally. A form whose description says it is a dialog, being shown only
// modally, is one from the start: a screen reader keeps the role it first read.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(Form* form) : QAccessibleWidget(form)
    {
        // Qt 6.4 does not tell assistive technology that a window's caption changed.
        QObject::connect(form, &QWidget::windowTitleChanged, form, [form] {
            QAccessibleEvent event(form, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        });
    }

    QAccessible::Role role() const override
    {
        const auto* form = static_cast<Form*>(widget());
        return form->isShownModally() || form->property("dialog").toBool() ? QAccessible::Dialog
                                                                           : QAccessible::Window;
    }
};

// The caption is what the panel shows, so it is the name; where the form description
// names the panel itself (the strip is named for the taskbar it plays), the caption is
// heard as its description instead.
class CaptionPanelAccessible : public QAccessibleWidget
{
public:
    explicit CaptionPanelAccessible(CaptionPanel* panel) : QAccessibleWidget(panel, QAccessible::Pane) {}

    QString text(QAccessible::Text t) const override
    {
        const QString caption = static_cast<CaptionPanel*>(widget())->caption();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return caption;
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty() &&
            !widget()->accessibleName().isEmpty())
            return caption;
        return QAccessibleWidget::text(t);
    }
};

// The taskbar entry's window is a one-pixel stand-in for the taskbar button: listing
// it among the program's windows would announce a second, empty one.
class ProgramAccessible : public QAccessibleApplication
{
public:
    int childCount() const override { return int(windows().size()); }

    QAccessibleInterface* child(int index) const override { return windows().value(index); }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(windows().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

    QAccessibleInterface* focusChild() const override
    {
        QAccessibleInterface* focused = QAccessibleApplication::focusChild();
        return focused && isTaskbarEntry(focused) ? nullptr : focused;
    }

    QString text(QAccessible::Text t) const override
    {
        // The application's own name is the name of its executable file.
        if (t == QAccessible::Name)
            for (int i = 0; i < QAccessibleApplication::childCount(); ++i)
                if (QAccessibleInterface* window = QAccessibleApplication::child(i);
                    window && isTaskbarEntry(window))
                    return window->text(QAccessible::Name);
        return QAccessibleApplication::text(t);
    }

private:
    static bool isTaskbarEntry(QAccessibleInterface* window)
    {
        return qobject_cast<TaskbarEntry*>(window->object()) != nullptr;
    }

    QList<QAccessibleInterface*> windows() const
    {
        QList<QAccessibleInterface*> found;
        for (int i = 0; i < QAccessibleApplication::childCount(); ++i)
            if (QAccessibleInterface* window = QAccessibleApplication::child(i);
                window && !isTaskbarEntry(window))
                found.append(window);
        return found;
    }
};

// Qt asks for each class from the most derived one up, before its own factory answers
// for the Qt class a control derives from.
QAccessibleInterface* interfaceFor(const QString& className, QObject* object)
{
    if (object == qApp && className == QLatin1String(qApp->metaObject()->className()))
        return new ProgramAccessible;
    if (auto* form = qobject_cast<Form*>(object); form && className == QLatin1String("Form"))
        return new FormAccessible(form);
    if (auto* panel = qobject_cast<CaptionPanel*>(object);
        panel && className == QLatin1String("CaptionPanel"))
        return new CaptionPanelAccessible(panel);
    if (auto* picture = qobject_cast<Picture*>(object); picture && className == QLatin1String("Picture"))
        return new QAccessibleWidget(picture, QAccessible::Graphic);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(interfaceFor);
    installAnnouncements();
}

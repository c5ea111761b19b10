#include "platform/announcements.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <utility>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

namespace {

QAccessible::UpdateHandler handlerBefore = nullptr;
QList<QPointer<QWidget>> pendingBoxes;

bool marked(const QObject* object, QLatin1String how)
{
    return object && object->property(announceProperty).toString() == how;
}

bool onScreen(const QWidget* widget)
{
    return widget->isVisible() && widget->window()->testAttribute(Qt::WA_Mapped);
}

// A box reads as its name followed by the texts of its controls that show.
QString readingOf(QWidget* box)
{
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(box);
    if (!interface)
        return {};
    QStringList parts{interface->text(QAccessible::Name)};
    for (int i = 0; i < interface->childCount(); ++i) {
        QAccessibleInterface* control = interface->child(i);
        if (control && !control->state().invisible && !control->text(QAccessible::Name).isEmpty())
            parts.append(control->text(QAccessible::Name));
    }
    parts.removeAll(QString());
    return parts.join(QLatin1String(", "));
}

void announcePendingBoxes()
{
    const QList<QPointer<QWidget>> boxes = std::exchange(pendingBoxes, {});
    for (const QPointer<QWidget>& box : boxes)
        if (box && onScreen(box))
            announce(box, readingOf(box));
}

// Several controls of a box change together: the box is read once they all have.
void announceBoxSoon(QWidget* box)
{
    if (pendingBoxes.contains(box))
        return;
    if (pendingBoxes.isEmpty())
        QTimer::singleShot(0, qApp, announcePendingBoxes);
    pendingBoxes.append(box);
}

void passOn(QAccessibleEvent* event);

void watch(QAccessibleEvent* event)
{
    QObject* object = event->object();
    auto* widget = object && object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
    // A window that shows now would be heard before a box still waiting to be read, which
    // belongs to what happened before it.
    if (widget && widget->isWindow() && event->type() == QAccessible::ObjectShow)
        announcePendingBoxes();
    passOn(event);
    if (!widget)
        return;

    const auto changes = QLatin1String("changes");
    const auto appearance = QLatin1String("appearance");
    switch (event->type()) {
    case QAccessible::NameChanged:
    case QAccessible::DescriptionChanged:
        if (marked(widget, changes) && onScreen(widget)) {
            const QAccessibleInterface* interface = event->accessibleInterface();
            const QString text = interface->text(
                event->type() == QAccessible::NameChanged ? QAccessible::Name : QAccessible::Description);
            if (!text.isEmpty())
                announce(widget, text);
        } else if (marked(widget->parentWidget(), appearance) && onScreen(widget->parentWidget())) {
            announceBoxSoon(widget->parentWidget());
        }
        break;
    case QAccessible::ObjectShow:
        if (marked(widget, appearance) && onScreen(widget))
            announceBoxSoon(widget);
        break;
    default:
        break;
    }
}

void passOn(QAccessibleEvent* event)
{
    if (handlerBefore) {
        handlerBefore(event);
        return;
    }
    // Without a handler installed, Qt hands its events to the platform's bridge itself.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(watch);
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.4 has no announcement for assistive technology. What a screen reader speaks by
// itself, without the focus, is a notification that shows: a hidden one in the window,
// named by the text, is said to show for every announcement. A screen reader reads the
// name when it comes to the event, so each source has its own: the strip's caption
// and the box's values, announced together, would otherwise both be read as the last.
class Notice : public QWidget
{
public:
    Notice(QWidget* source) : QWidget(source->window()), source_(source) { hide(); }

    const QWidget* source() const { return source_; }

private:
    QPointer<QWidget> source_;
};

Notice* noticeFor(QWidget* source)
{
    for (QObject* child : source->window()->children())
        if (auto* notice = dynamic_cast<Notice*>(child); notice && notice->source() == source)
            return notice;
    return new Notice(source);
}

QAccessibleInterface* noticeInterface(const QString& className, QObject* object)
{
    if (className == QLatin1String("QWidget"))
        if (auto* notice = dynamic_cast<Notice*>(object))
            return new QAccessibleWidget(notice, QAccessible::Notification);
    return nullptr;
}
#endif

} // namespace

void announce(QWidget* source, const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(source, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&event);
#else
    Notice* notice = noticeFor(source);
    notice->setAccessibleName(text);
    QAccessibleEvent shown(notice, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#endif
}

void installAnnouncements()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installFactory(noticeInterface);
#endif
    handlerBefore = QAccessible::installUpdateHandler(watch);
}

#include "platform/accessibility.h"
#include "platform/announcements.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

using namespace Qt::StringLiterals;

// What a screen reader is told of changes away from the focus: a marked caption when it
// changes, a marked box when it appears and once after its values change, nothing of
// what is not on screen, and a box still waiting before a window that shows later.
class TestAnnouncements : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void captionChangeAnnouncedOnlyOnScreen_data();
    void captionChangeAnnouncedOnlyOnScreen();
    void boxAnnouncedWhenItAppears_data();
    void boxAnnouncedWhenItAppears();
    void boxValuesChangedTogetherAnnouncedOnce();
    void boxWaitingIsAnnouncedBeforeANewWindow();
    void announcementsTogetherAreReadLaterAsMade();
    void focusStaysWhereItWas();
};

namespace {

// What assistive technology was told, in order: each announcement, and "window: <title>"
// for each window that showed.
QStringList told;

void record(QAccessibleEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement) {
        const auto* announcement = static_cast<QAccessibleAnnouncementEvent*>(event);
        QCOMPARE(announcement->politeness(), QAccessible::AnnouncementPoliteness::Polite);
        told.append(announcement->message());
    }
#else
    QAccessibleInterface* interface = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && interface &&
        interface->role() == QAccessible::Notification) {
        // A screen reader reads the notification when it hears of it: its name must be
        // the text by then, and it must be in the window's tree to be read there.
        QVERIFY(interface->parent() && interface->parent()->object());
        QVERIFY(static_cast<QWidget*>(interface->parent()->object())->isWindow());
        told.append(interface->text(QAccessible::Name));
    }
#endif
    if (event->type() == QAccessible::ObjectShow && event->object() && event->object()->isWidgetType() &&
        static_cast<QWidget*>(event->object())->isWindow())
        told.append(u"window: "_s + static_cast<QWidget*>(event->object())->windowTitle());
}

// A window like the boot screen: a status line, a strip named for what it plays, and a
// box of values, hidden at first.
struct Screen
{
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPushButton* status = new QPushButton(u"Bitte warten"_s, window.get());
    QLabel* plain = new QLabel(u"Nicht markiert"_s, window.get());
    QGroupBox* box = new QGroupBox(u"KI Info"_s, window.get());
    QLabel* mood = new QLabel(u"Stimmung: -32"_s, box);
    QLabel* hunger = new QLabel(u"Hunger: Sehr"_s, box);
    QLabel* hiddenValue = new QLabel(u"Versteckt"_s, box);

    Screen()
    {
        window->setWindowTitle(u"Boot"_s);
        window->resize(300, 200);
        status->setProperty(announceProperty, u"changes"_s);
        box->setProperty(announceProperty, u"appearance"_s);
        box->setGeometry(10, 60, 200, 100);
        mood->move(5, 20);
        hunger->move(5, 40);
        hiddenValue->hide();
        box->hide();
    }

    void showAndWait()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(window->testAttribute(Qt::WA_Mapped));
        QCoreApplication::processEvents();
        told.clear();
    }
};

} // namespace

void TestAnnouncements::initTestCase()
{
    QAccessible::installUpdateHandler(record);
    installAccessibility();
    // Qt tells nothing while its bridge is off. It comes on, switched on outright, once
    // the accessibility bus is on the session bus, the test's own.
    QDBusConnection::sessionBus().interface()->startService(u"org.a11y.Bus"_s);
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 60000);
}

void TestAnnouncements::init()
{
    told.clear();
}

void TestAnnouncements::cleanup()
{
    QCoreApplication::processEvents();
}

void TestAnnouncements::captionChangeAnnouncedOnlyOnScreen_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<bool>("captionShown");
    QTest::addColumn<QStringList>("expected");
    const QStringList caption{u"Nicht einschlafen!"_s};
    QTest::newRow("marked, on screen") << true << true << true << caption;
    QTest::newRow("marked, hidden itself") << true << true << false << QStringList();
    QTest::newRow("marked, window not shown") << true << false << true << QStringList();
    QTest::newRow("not marked, on screen") << false << true << true << QStringList();
}

void TestAnnouncements::captionChangeAnnouncedOnlyOnScreen()
{
    QFETCH(bool, marked);
    QFETCH(bool, windowShown);
    QFETCH(bool, captionShown);
    QFETCH(QStringList, expected);
    Screen screen;
    if (!marked)
        screen.status->setProperty(announceProperty, QVariant());
    if (windowShown)
        screen.showAndWait();
    screen.status->setVisible(captionShown);
    told.clear();

    screen.status->setText(u"Nicht einschlafen!"_s);
    screen.plain->setText(u"Auch nicht"_s);
    QCoreApplication::processEvents();
    QCOMPARE(told, expected);
}

void TestAnnouncements::boxAnnouncedWhenItAppears_data()
{
    QTest::addColumn<bool>("windowShown");
    QTest::addColumn<QStringList>("expected");
    // The hidden control is not read; the box is read once, with its title first.
    QTest::newRow("in a window on screen") << true << QStringList{u"KI Info, Stimmung: -32, Hunger: Sehr"_s};
    QTest::newRow("in a window not shown") << false << QStringList();
}

void TestAnnouncements::boxAnnouncedWhenItAppears()
{
    QFETCH(bool, windowShown);
    QFETCH(QStringList, expected);
    Screen screen;
    if (windowShown)
        screen.showAndWait();

    screen.box->show();
    QCoreApplication::processEvents();
    QCOMPARE(told, expected);
}

void TestAnnouncements::boxValuesChangedTogetherAnnouncedOnce()
{
    Screen screen;
    screen.showAndWait();
    screen.box->show();
    QCoreApplication::processEvents();
    told.clear();

    screen.mood->setText(u"Stimmung: 56"_s);
    screen.hunger->setText(u"Hunger: Nicht vorhanden"_s);
    QCOMPARE(told, QStringList()); // not before both have changed
    QCoreApplication::processEvents();
    QCOMPARE(told, QStringList{u"KI Info, Stimmung: 56, Hunger: Nicht vorhanden"_s});

    // A box gone from the screen says nothing of its values.
    screen.box->hide();
    told.clear();
    screen.mood->setText(u"Stimmung: -999999"_s);
    QCoreApplication::processEvents();
    QCOMPARE(told, QStringList());
}

void TestAnnouncements::boxWaitingIsAnnouncedBeforeANewWindow()
{
    Screen screen;
    screen.showAndWait();
    screen.box->show();
    QCoreApplication::processEvents();
    told.clear();

    // Values change and a box shows at once, as at Start: the values belong before it.
    screen.mood->setText(u"Stimmung: -999999"_s);
    QWidget box;
    box.setWindowTitle(u"Fehler"_s);
    box.show();
    QCoreApplication::processEvents();
    QCOMPARE(told, (QStringList{u"KI Info, Stimmung: -999999, Hunger: Sehr"_s, u"window: Fehler"_s}));
}

// A screen reader reads what was announced when it comes to the event, after the
// announcements made meanwhile: none of them may have taken another's text.
void TestAnnouncements::announcementsTogetherAreReadLaterAsMade()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QSKIP("Qt's own announcement carries its text");
#else
    Screen screen;
    screen.showAndWait();
    screen.box->show();
    QCoreApplication::processEvents();

    screen.status->setText(u"Nicht einschlafen!"_s);
    screen.mood->setText(u"Stimmung: 56"_s);
    QCoreApplication::processEvents();
    QStringList readLater;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(screen.window.get());
    for (int i = 0; i < window->childCount(); ++i)
        if (window->child(i)->role() == QAccessible::Notification)
            readLater.append(window->child(i)->text(QAccessible::Name));
    readLater.sort();
    QCOMPARE(readLater, (QStringList{u"KI Info, Stimmung: 56, Hunger: Sehr"_s, u"Nicht einschlafen!"_s}));
#endif
}

void TestAnnouncements::focusStaysWhereItWas()
{
    Screen screen;
    auto* start = new QPushButton(u"Start"_s, screen.window.get());
    screen.showAndWait();
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);

    screen.status->setText(u"Haben Sie etwa geglaubt?"_s);
    screen.box->show();
    QCoreApplication::processEvents();
    QCOMPARE(told.size(), 2);
    QCOMPARE(QApplication::focusWidget(), start);
}

QTEST_MAIN(TestAnnouncements)
#include "tst_announcements.moc"

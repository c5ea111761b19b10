#include "platform/taskbarentry.h"

#include <QApplication>
#include <QTest>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

// Needs a real X server with a window manager: the taskbar state is a matter between
// the window and the window manager.
class TestTaskbarEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void formStaysOffTheTaskbarOnEveryShow();
    void entryCarriesTheTitle();
    void closeCommandClosesTheMainFormOnceThereIsOne();
    void activatingTheEntryActivatesTheForm();
    void programIsMinimizedAndRestoredThroughTheEntry();
};

namespace {

xcb_connection_t* connection()
{
    return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

xcb_atom_t atom(const char* name)
{
    auto* reply = xcb_intern_atom_reply(connection(),
                                        xcb_intern_atom(connection(), false, strlen(name), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return result;
}

QByteArray windowProperty(QWidget* window, const char* name, xcb_atom_t type)
{
    const auto cookie = xcb_get_property(connection(), false, static_cast<xcb_window_t>(window->winId()),
                                         atom(name), type, 0, 1024);
    auto* reply = xcb_get_property_reply(connection(), cookie, nullptr);
    QByteArray value;
    if (reply)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    free(reply);
    return value;
}

bool skipsTaskbar(QWidget* window)
{
    const QByteArray states = windowProperty(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
    const auto* atoms = reinterpret_cast<const xcb_atom_t*>(states.constData());
    return std::find(atoms, atoms + states.size() / sizeof(xcb_atom_t), skip) !=
           atoms + states.size() / sizeof(xcb_atom_t);
}

} // namespace

void TestTaskbarEntry::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestTaskbarEntry::formStaysOffTheTaskbarOnEveryShow()
{
    QWidget form;
    form.resize(200, 100);
    TaskbarEntry::excludeFromTaskbar(&form);
    for (int show = 0; show < 2; ++show) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY2(skipsTaskbar(&form), show ? "shown again" : "first show");
        // A caption of its own does not bring the form onto the taskbar.
        form.setWindowTitle(QStringLiteral("Zelvora 2000 Abstürz-Demo"));
        QTest::qWait(100);
        QVERIFY(skipsTaskbar(&form));
        form.hide();
        QTest::qWait(200);
    }
}

void TestTaskbarEntry::entryCarriesTheTitle()
{
    TaskbarEntry entry([] { return nullptr; });
    entry.setTitle(QStringLiteral("Zelvora 2000 Demo"));
    entry.show();
    QVERIFY(QTest::qWaitForWindowExposed(&entry) || entry.isVisible());
    QTRY_COMPARE(windowProperty(&entry, "_NET_WM_NAME", atom("UTF8_STRING")),
                 QByteArray("Zelvora 2000 Demo"));
    QVERIFY(!skipsTaskbar(&entry));
}

void TestTaskbarEntry::closeCommandClosesTheMainFormOnceThereIsOne()
{
    QWidget form;
    QWidget* mainForm = nullptr;
    TaskbarEntry entry([&] { return mainForm; });
    entry.show();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Before there is a main form the command does nothing.
    QVERIFY(!entry.close());
    QTest::qWait(50);
    QVERIFY(form.isVisible());
    QVERIFY(entry.isVisible());

    mainForm = &form;
    QVERIFY(!entry.close());
    QTRY_VERIFY(!form.isVisible());
    QVERIFY(entry.isVisible());
}

void TestTaskbarEntry::activatingTheEntryActivatesTheForm()
{
    QWidget form;
    form.resize(200, 100);
    TaskbarEntry entry([&] { return &form; });
    entry.show();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    entry.activateWindow();
    QTest::qWait(200);
    QTRY_COMPARE(QApplication::activeWindow(), &form);
}

void TestTaskbarEntry::programIsMinimizedAndRestoredThroughTheEntry()
{
    QWidget form;
    form.resize(200, 100);
    TaskbarEntry entry([&] { return &form; });
    entry.show();
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // The form has no entry of its own, so minimizing it minimizes the entry.
    form.showMinimized();
    QTRY_VERIFY(entry.isMinimized());
    // Clicking the minimized entry restores it, and with it the form.
    entry.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(!form.isMinimized());
    QTRY_COMPARE(QApplication::activeWindow(), &form);

    // Clicking the entry of the active program minimizes it.
    entry.setWindowState(Qt::WindowMinimized);
    QTRY_VERIFY(form.isMinimized());
}

QTEST_MAIN(TestTaskbarEntry)
#include "tst_taskbarentry.moc"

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

// Mapped on the X server, which is what puts a window on the window manager's list;
// Qt may never report the one-pixel entry exposed.
bool isViewable(QWidget* window)
{
    const auto cookie = xcb_get_window_attributes(connection(), static_cast<xcb_window_t>(window->winId()));
    auto* reply = xcb_get_window_attributes_reply(connection(), cookie, nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    free(reply);
    return viewable;
}

bool skipsTaskbar(QWidget* window)
{
    const QByteArray states = windowProperty(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    const xcb_atom_t skip = atom("_NET_WM_STATE_SKIP_TASKBAR");
    const auto* atoms = reinterpret_cast<const xcb_atom_t*>(states.constData());
    return std::find(atoms, atoms + states.size() / sizeof(xcb_atom_t), skip) !=
           atoms + states.size() / sizeof(xcb_atom_t);
}

// A window of another program: a connection of its own, so the window manager
// moves the focus away from this application when it is activated.
class OtherProgramWindow
{
public:
    OtherProgramWindow() : connection_(xcb_connect(nullptr, nullptr))
    {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        id_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, id_, root_, 300, 300, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        xcb_map_window(connection_, id_);
        xcb_flush(connection_);
    }
    ~OtherProgramWindow()
    {
        xcb_destroy_window(connection_, id_);
        xcb_disconnect(connection_);
    }

    // Asks the window manager to activate a window, as a taskbar does when clicked.
    void activate(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2; // the request comes from a taskbar or pager
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_, false, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }
    void activate() { activate(id_); }

private:
    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_window_t id_ = 0;
};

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
    QTRY_VERIFY(isViewable(&entry));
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

    // Another program's window is active, so the form is not; activating the entry must
    // bring the form back, whether the program or the taskbar asks for it.
    OtherProgramWindow other;
    // Asked again at each look: the window manager may still be busy with a request of ours.
    const auto otherProgramActive = [&] {
        other.activate();
        return QApplication::activeWindow() == nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(otherProgramActive(), 10000);
    entry.activateWindow();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &form, 10000);

    QTRY_VERIFY_WITH_TIMEOUT(otherProgramActive(), 10000);
    other.activate(static_cast<xcb_window_t>(entry.winId()));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), &form, 10000);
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

#include "platform/lookandfeel.h"
#include "platform/messagebox.h"
#include "platform/timer.h"
#include "tests/platform/boxdriver.h"
#include "tests/platform/otherwindow.h"

#include <QPushButton>
#include <QTest>

using namespace BoxDriver;

namespace {

const QString text = QStringLiteral("Wollen Sie wirklich?");
const QString caption = QStringLiteral("Frage");
// Stands in the tables for "the box ignores this and stays open".
constexpr int staysOpen = 0;

struct BoxType
{
    const char* name;
    uint type;
    // Left to right; the first is the default.
    QStringList buttons;
    QMessageBox::Icon icon;
    bool closeButton;
    int enter;
    // What Escape and the close command answer.
    int dismiss;
};

const QStringList ok{"OK"};
const QStringList abortRetryIgnore{"Abort", "Retry", "Ignore"};
const QStringList retryCancel{"Retry", "Cancel"};

// The seven types the program shows.
const BoxType boxTypes[] = {
    {"OK", MB_OK, ok, QMessageBox::NoIcon, true, IDOK, IDOK},
    {"Abort/Retry/Ignore", MB_ABORTRETRYIGNORE, abortRetryIgnore, QMessageBox::NoIcon, false, IDABORT,
     staysOpen},
    {"Abort/Retry/Ignore, stop sign", MB_ABORTRETRYIGNORE | MB_ICONERROR, abortRetryIgnore,
     QMessageBox::Critical, false, IDABORT, staysOpen},
    {"Retry/Cancel, stop sign", MB_RETRYCANCEL | MB_ICONERROR, retryCancel, QMessageBox::Critical, true,
     IDRETRY, IDCANCEL},
    {"OK, exclamation mark", MB_OK | MB_ICONWARNING, ok, QMessageBox::Warning, true, IDOK, IDOK},
    {"Retry/Cancel, exclamation mark", MB_RETRYCANCEL | MB_ICONWARNING, retryCancel, QMessageBox::Warning,
     true, IDRETRY, IDCANCEL},
    {"OK, information sign", MB_OK | MB_ICONINFORMATION, ok, QMessageBox::Information, true, IDOK, IDOK},
};

enum CloseCommand { CloseCall, CloseEvent, UsersCloseEvent };

// A box that is to close is waited for until it closes. One that is to stay open gets
// this long for an answer that comes late (Escape answers through an animated click)
// before the test answers it: a loaded machine can make the test miss a late answer,
// never fail a right one.
constexpr int settleMs = 500;

void answerAfterSettling(QMessageBox* box, bool& stayedOpen)
{
    QTimer::singleShot(settleMs, box, [&stayedOpen, box] {
        stayedOpen = box->isVisible();
        answerIfStillOpen(box);
    });
}

// A box that ignored the key or command was still open when the test answered it with
// its default button, Abort; any other box closed with the expected answer (one left
// open fails in whenOpen's watch).
void verifyOutcome(int expected, bool stayedOpen, int result)
{
    if (expected == staysOpen) {
        QVERIFY(stayedOpen);
        QCOMPARE(result, int(IDABORT));
    } else {
        QVERIFY(!stayedOpen);
        QCOMPARE(result, expected);
    }
}

} // namespace

class MessageBoxTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buttonsIconAndDefault_data();
    void buttonsIconAndDefault();
    void keys_data();
    void keys();
    void closeCommand_data();
    void closeCommand();
    void otherWindowsStayUsableWhileABoxWaits();
    void boxOpenedOnTopReturnsFirst();
    void windowActiveBeforeTheBoxIsActiveAgain();
    void outerBoxAnsweredFirstReturnsAfterInnerOne();
};

void MessageBoxTest::initTestCase()
{
    LookAndFeel::apply(*qApp);
    QApplication::setQuitOnLastWindowClosed(false);
}

void MessageBoxTest::buttonsIconAndDefault_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<bool>("closeButton");

    for (const BoxType& box : boxTypes)
        QTest::newRow(box.name) << box.type << box.buttons << int(box.icon) << box.closeButton;
}

void MessageBoxTest::buttonsIconAndDefault()
{
    QFETCH(uint, type);
    QFETCH(QStringList, buttons);
    QFETCH(int, icon);
    QFETCH(bool, closeButton);

    QStringList shownButtons;
    int shownIcon = -1;
    QString defaultButton;
    bool hasCloseButton = false;
    bool ownerless = false;
    QString shownText;
    whenOpen(caption, [&](QMessageBox* box) {
        for (QAbstractButton* button : buttonsLeftToRight(box))
            shownButtons.append(captionOf(button));
        shownIcon = box->icon();
        defaultButton = captionOf(box->defaultButton());
        hasCloseButton = box->windowFlags().testFlag(Qt::WindowCloseButtonHint);
        ownerless = box->parentWidget() == nullptr;
        shownText = box->text();
        answerIfStillOpen(box);
    });
    messageBox(text, caption, type);

    QCOMPARE(shownText, text);
    QCOMPARE(shownButtons.join(u", "), buttons.join(u", "));
    QCOMPARE(shownIcon, icon);
    QCOMPARE(defaultButton, buttons.constFirst());
    QCOMPARE(hasCloseButton, closeButton);
    QVERIFY(ownerless);
}

void MessageBoxTest::keys_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    for (const BoxType& box : boxTypes) {
        QTest::addRow("%s, Enter", box.name) << box.type << int(Qt::Key_Return) << box.enter;
        QTest::addRow("%s, Escape", box.name) << box.type << int(Qt::Key_Escape) << box.dismiss;
    }
}

void MessageBoxTest::keys()
{
    QFETCH(uint, type);
    QFETCH(int, key);
    QFETCH(int, expected);

    bool stayedOpen = false;
    whenOpen(caption, [&](QMessageBox* box) {
        press(box, Qt::Key(key));
        if (expected == staysOpen)
            answerAfterSettling(box, stayedOpen);
    });
    const int result = messageBox(text, caption, type);

    verifyOutcome(expected, stayedOpen, result);
}

void MessageBoxTest::closeCommand_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("expected");
    for (const BoxType& box : boxTypes) {
        QTest::addRow("%s, close()", box.name) << box.type << int(CloseCall) << box.dismiss;
        QTest::addRow("%s, close event", box.name) << box.type << int(CloseEvent) << box.dismiss;
        QTest::addRow("%s, user's close", box.name) << box.type << int(UsersCloseEvent) << box.dismiss;
    }
}

void MessageBoxTest::closeCommand()
{
    QFETCH(uint, type);
    QFETCH(int, command);
    QFETCH(int, expected);

    bool stayedOpen = false;
    bool accepted = false;
    whenOpen(caption, [&](QMessageBox* box) {
        if (command == CloseCall) {
            accepted = box->close();
        } else if (command == UsersCloseEvent) {
            accepted = requestCloseAsUser(box);
        } else {
            QCloseEvent event;
            QCoreApplication::sendEvent(box, &event);
            accepted = event.isAccepted();
        }
        if (expected == staysOpen)
            answerAfterSettling(box, stayedOpen);
    });
    const int result = messageBox(text, caption, type);

    QCOMPARE(accepted, expected != staysOpen);
    verifyOutcome(expected, stayedOpen, result);
}

void MessageBoxTest::otherWindowsStayUsableWhileABoxWaits()
{
    OtherWindow other;
    bool waiting = false;
    int ticksWhileWaiting = 0;
    const auto countTick = [&] { ticksWhileWaiting += waiting; };
    Timer timer(30, countTick, &other.window);
    timer.setEnabled(true);

    int clicksWhileWaiting = -1;
    bool otherEnabled = false;
    bool anyModalWhileWaiting = true;
    whenOpen(caption, [&](QMessageBox* box) {
        // Qt keeps the input of the window system from windows a modal box blocks;
        // the click below is sent straight to the widget and would not see that.
        anyModalWhileWaiting = QApplication::activeModalWidget() != nullptr;
        click(other.button);
        clicksWhileWaiting = other.clicks;
        otherEnabled = other.window.isEnabled();
        // Answered once the timer has ticked a few times in this wait, however long that takes.
        auto* answer = new QTimer(box);
        QObject::connect(answer, &QTimer::timeout, box, [&ticksWhileWaiting, answer, box] {
            if (ticksWhileWaiting < 3)
                return;
            answer->stop();
            click(box->defaultButton());
        });
        answer->start(30);
    });
    waiting = true;
    const int result = messageBox(text, caption, MB_OK);
    waiting = false;

    QCOMPARE(result, int(IDOK));
    QVERIFY(!anyModalWhileWaiting);
    QCOMPARE(clicksWhileWaiting, 1);
    QVERIFY(otherEnabled);
    QVERIFY2(ticksWhileWaiting >= 3, qPrintable(QString::number(ticksWhileWaiting)));
}

// The window manager may activate any window when a box goes; the error dialog must
// get the keyboard back after its own boxes.
void MessageBoxTest::windowActiveBeforeTheBoxIsActiveAgain()
{
    OtherWindow working;
    OtherWindow bystander;
    working.window.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &working.window);

    whenOpen(caption, [&](QMessageBox* box) {
        bystander.window.activateWindow();
        click(box->defaultButton());
    });
    messageBox(text, caption, MB_OK);

    QTRY_COMPARE(QApplication::activeWindow(), &working.window);
}

void MessageBoxTest::boxOpenedOnTopReturnsFirst()
{
    OtherWindow other;
    QStringList returns;
    QObject::connect(other.button, &QPushButton::clicked, [&] {
        messageBox(QStringLiteral("Oben"), QStringLiteral("Innen"), MB_ICONWARNING);
        returns.append(QStringLiteral("inner"));
    });

    bool bothOpen = false;
    whenOpen(caption, [&](QMessageBox* outer) {
        whenOpen(QStringLiteral("Innen"), [&, outer](QMessageBox* inner) {
            bothOpen = outer->isVisible() && inner->isVisible();
            click(inner->defaultButton());
        });
        click(other.button);
        click(buttonCaptioned(outer, QStringLiteral("Cancel")));
    });
    const int result = messageBox(text, caption, MB_RETRYCANCEL);
    returns.append(QStringLiteral("outer"));

    QVERIFY(bothOpen);
    QCOMPARE(returns, QStringList({"inner", "outer"}));
    QCOMPARE(result, int(IDCANCEL));
}

void MessageBoxTest::outerBoxAnsweredFirstReturnsAfterInnerOne()
{
    OtherWindow other;
    QStringList events;
    QObject::connect(other.button, &QPushButton::clicked, [&] {
        const int inner = messageBox(QStringLiteral("Oben"), QStringLiteral("Innen"), MB_ABORTRETRYIGNORE);
        events.append(QStringLiteral("inner returned %1").arg(inner));
    });

    whenOpen(caption, [&](QMessageBox* outer) {
        whenOpen(QStringLiteral("Innen"), [&, outer](QMessageBox* inner) {
            click(buttonCaptioned(outer, QStringLiteral("Cancel")));
            events.append(outer->isVisible() ? QStringLiteral("outer still shown")
                                             : QStringLiteral("outer answered"));
            // The outer call must still be waiting a while after its answer.
            QTimer::singleShot(200, inner,
                               [inner] { click(buttonCaptioned(inner, QStringLiteral("Ignore"))); });
        });
        click(other.button);
    });
    const int result = messageBox(text, caption, MB_RETRYCANCEL | MB_ICONWARNING);
    events.append(QStringLiteral("outer returned %1").arg(result));

    QCOMPARE(events, QStringList({"outer answered", "inner returned 5", "outer returned 2"}));
}

QTEST_MAIN(MessageBoxTest)
#include "tst_messagebox.moc"

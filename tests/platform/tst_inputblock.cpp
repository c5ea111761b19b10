#include "platform/inputblock.h"
#include "tests/platform/boxdriver.h"

#include <QProcess>
#include <QTest>
#include <new>
#include <optional>
#include <sys/resource.h>

using namespace BoxDriver;

// The bookkeeping of input blocks: what a block leaves behind, and the order in which
// blocks end. What a blocked window refuses is seen through the modal show and the
// error report in their own tests.
class InputBlockTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void windowDestroyedWhileBlockedLeavesNoAddressBehind();
    void nestedBlocksGiveInputBackInnermostFirst();
    void blockedWindowRefusesEveryCloseRequest_data();
    void blockedWindowRefusesEveryCloseRequest();
    void releaseOutOfOrderIsCaught();
};

namespace {

// A visible top-level window, as the blocks find them.
struct Window : QWidget
{
    Window() { show(); }
};

// The child's part of releaseOutOfOrderIsCaught: the outer block ends first.
int releaseOutOfOrder(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window outerKept, innerKept;
    InputBlock outer(&outerKept);
    InputBlock inner(&innerKept);
    outer.release();
    return 0;
}

} // namespace

void InputBlockTest::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void InputBlockTest::windowDestroyedWhileBlockedLeavesNoAddressBehind()
{
    // The second window is built where the first one stood, as the allocator may do.
    alignas(Window) std::byte place[sizeof(Window)];
    Window kept;
    auto* first = new (place) Window;
    InputBlock block(&kept);
    const bool firstBlocked = InputBlock::isBlocked(first);
    first->~Window();

    auto* second = new (place) Window;
    const bool secondBlocked = InputBlock::isBlocked(second);
    second->~Window();

    QVERIFY(firstBlocked);
    QVERIFY(!secondBlocked);
}

void InputBlockTest::nestedBlocksGiveInputBackInnermostFirst()
{
    Window outerKept, other;
    InputBlock outer(&outerKept);
    // Opened while the outer block holds, as a box on top of a modal wait is.
    Window innerKept;
    {
        InputBlock inner(&innerKept);
        QVERIFY(InputBlock::isBlocked(&outerKept));
        QVERIFY(InputBlock::isBlocked(&other));
        QVERIFY(!InputBlock::isBlocked(&innerKept));
    }
    // The inner block gives back only what it took; the outer one still holds the rest.
    QVERIFY(!InputBlock::isBlocked(&outerKept));
    QVERIFY(InputBlock::isBlocked(&other));
    QVERIFY(!InputBlock::isBlocked(&innerKept));
    outer.release();

    QVERIFY(!InputBlock::isBlocked(&other));
}

void InputBlockTest::blockedWindowRefusesEveryCloseRequest_data()
{
    QTest::addColumn<bool>("fromUser");
    QTest::newRow("the user's, from the window manager") << true;
    QTest::newRow("the program's own") << false;
}

void InputBlockTest::blockedWindowRefusesEveryCloseRequest()
{
    QFETCH(bool, fromUser);
    const auto requestClose = [fromUser](QWidget* window) {
        return fromUser ? requestCloseAsUser(window) : window->close();
    };
    Window kept, other;
    std::optional<InputBlock> block(std::in_place, &kept);

    const bool closedWhileBlocked = requestClose(&other);
    const bool visibleWhileBlocked = other.isVisible();
    block.reset();
    const bool closedAfterwards = requestClose(&other);

    QVERIFY(!closedWhileBlocked);
    QVERIFY(visibleWhileBlocked);
    QVERIFY(closedAfterwards);
}

void InputBlockTest::releaseOutOfOrderIsCaught()
{
#ifdef QT_NO_DEBUG
    QSKIP("Assertions are compiled out of this build");
#endif
    QProcess child;
    // An assertion ends the child with a core dump; none is wanted on disk.
    child.setChildProcessModifier([] {
        const rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
    });
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--release-out-of-order")});
    QVERIFY(child.waitForFinished(60000));

    QCOMPARE(child.exitStatus(), QProcess::CrashExit);
    QVERIFY2(child.readAllStandardError().contains("blocks are released innermost first"),
             "the child failed for another reason");
}

int main(int argc, char** argv)
{
    if (argc == 2 && qstrcmp(argv[1], "--release-out-of-order") == 0)
        return releaseOutOfOrder(argc, argv);
    QApplication app(argc, argv);
    InputBlockTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_inputblock.moc"

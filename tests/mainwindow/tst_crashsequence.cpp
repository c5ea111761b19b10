/*
 * Tests what pressing Start does on the real forms: a crash box, then a run of Timer2 ticks that
 * move the strip and the info box until a farewell box ends the sequence. Every test builds fresh
 * forms in init and pins the clock to noon UTC, so each crash tick puts the controls at the same
 * known points. Message boxes are scripted through the fixture's boxes. Queued answers are used in
 * order, and a callback runs while its box is open, so a test can check the state partway through
 * a step. cleanup lifts any timer limit before the fixture is torn down, so a limit cannot leak
 * into the next test.
 */
#include "tests/mainwindow/mainwindowfixture.h"

#include "platform/captionpanel.h"
#include "platform/glyphbutton.h"
#include "platform/picture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <limits>

using namespace Qt::StringLiterals;

// The Start button and the crash sequence on the real forms. Crash ticks are delivered
// directly under a fixed time of day, so every tick places the controls predictably.
class TestCrashSequence : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { MainWindowFixture::prepareApplication(); }
    void init();
    void cleanup();

    void startButtonStepsInOrder();
    void sequenceEnds_data();
    void sequenceEnds();
    void startWhileRunningRestartsTheCount();
    void overflowAbandonsOnlyThatCrashTick();
    void startWhileFarewellBoxIsOpen();
    void timerFailureLeavesTheRestUndone();
    void charactersLandInThePictureAndStay();

private:
    // Owns the forms and the scripted message boxes for one test function; it is set up in init
    // and torn down in cleanup.
    MainWindowFixture fixture_;
};

namespace {
const QString crashCaption = u"Zelvora 2000 Abstürz-Demo"_s;
const QString stripCaption =
    u"Start wurde gedrückt! So ein Mist! Dieses Feature wurde noch nicht integriert! "
    u"Das zieht Fehler nach sich!"_s;
const QString farewellText = u"Wir hoffen, diese Demo hat Ihnen gefallen. Ihr Korvantis-Team."_s;
// Shown from the crash box onwards; sequenceEnds sees them still in place inside the farewell
// callback, and they become calmTexts only once that box is answered.
const QStringList extremeTexts = {u"Stimmung: -999999"_s, u"Fehler pro Sekunde: 5478"_s,
                                  u"Speicher frei: -2000"_s, u"KI-Version: 0.0005"_s, u"Hunger: Extrem"_s};
const QStringList calmTexts = {u"Stimmung: 56"_s, u"Fehler pro Sekunde: 0"_s, u"Speicher frei: 32768"_s,
                               u"KI-Version: 0.0005"_s, u"Hunger: Nicht vorhanden"_s};
// Where a crash tick at 12:00:00.000 UTC puts the strip and the box.
const QPoint stripAtNoon(531, 391);
const QPoint boxAtNoon(395, 345);

CaptionPanel* strip()
{
    return MainWindowFixture::control<CaptionPanel>("Panel1");
}
QPlainTextEdit* featureList()
{
    return MainWindowFixture::control<QPlainTextEdit>("Memo1");
}
Picture* picture()
{
    return MainWindowFixture::control<Picture>("Image1");
}

// Texts of Label1 to Label5 in that order, so a whole list can be compared against extremeTexts or
// calmTexts.
QStringList infoTexts()
{
    QStringList texts;
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label5"})
        texts.append(MainWindowFixture::control<QLabel>(name)->text());
    return texts;
}

void clickStart()
{
    MainWindowFixture::control<GlyphButton>("BitBtn1")->click();
}

// Start, with its crash box answered.
void pressStart(ScriptedMessageBox& boxes)
{
    boxes.answer(IDIGNORE);
    clickStart();
}

// Counts every farewell box recorded so far, including those from earlier sequences in the same
// test.
int farewells(const ScriptedMessageBox& boxes)
{
    return boxes.texts().count(farewellText);
}

// Crash ticks until a farewell box has been shown; returns how many it took. The
// farewell box is scripted by the caller.
int crashTicksUntilFarewell(const ScriptedMessageBox& boxes, int limit = 300)
{
    // Counting relative to the farewells already shown lets this be called again after an earlier
    // sequence ended; if none comes, the loop stops at limit and returns it, so the caller's
    // comparison fails instead of hanging.
    const int before = farewells(boxes);
    int ticks = 0;
    while (farewells(boxes) == before && ticks < limit) {
        Form1->Timer2->tick();
        ++ticks;
    }
    return ticks;
}

// Converting both sides to one format makes image comparisons depend on pixels only, not on how
// each image is stored.
QImage rgb(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}
} // namespace

void TestCrashSequence::init()
{
    fixture_.setUp();
    fixture_.createForms();
    // Drops anything recorded while the forms were created, so each test counts only its own
    // boxes.
    fixture_.boxes->shown.clear();
    // Noon is the time for which stripAtNoon and boxAtNoon hold.
    MainWindowFixture::setUtcTime(QTime(12, 0));
}

void TestCrashSequence::cleanup()
{
    // Undoes the limit set by timerFailureLeavesTheRestUndone.
    Timer::setTimerLimitForTesting(-1);
    fixture_.tearDown();
}

void TestCrashSequence::startButtonStepsInOrder()
{
    // The counter value 37 and the visible status line act as markers: the callback checks that
    // they are untouched while the crash box is open, and the end of the test checks that Start
    // then reset the counter to 0 and hid the line.
    StepCounter = 37;
    statusLine()->show();
    const QImage before = rgb(picture()->image());

    bool sawCrashBox = false;
    // The callback runs while the crash box is open, which separates the steps before the box from
    // those after it.
    fixture_.boxes->answer(IDIGNORE, [&] {
        sawCrashBox = true;
        // Steps 1 and 2 are done, steps 4 to 8 not yet.
        QCOMPARE(strip()->caption(), stripCaption);
        QCOMPARE(infoTexts(), extremeTexts);
        QCOMPARE(Form1->windowTitle(), u"Zelvora 2000 Demo"_s);
        QVERIFY(!Form1->Timer2->enabled());
        QCOMPARE(StepCounter, 37);
        QVERIFY(statusLine()->isVisibleTo(Form1));
        QCOMPARE(rgb(picture()->image()), before);
    });
    clickStart();
    QVERIFY(sawCrashBox);

    // Only the crash box appears; Start itself shows no other box.
    QCOMPARE(fixture_.boxes->shown.size(), 1);
    const MessageBoxRequest crashBox = fixture_.boxes->shown.first();
    QCOMPARE(crashBox.text, u"Fehler Nr. 1: Zelvora abgestürzt"_s);
    QCOMPARE(crashBox.caption, u"Fehler"_s);
    QCOMPARE(crashBox.type, 0x12u);
    QCOMPARE(Form1->windowTitle(), crashCaption);
    QVERIFY(Form1->Timer2->enabled());
    QCOMPARE(StepCounter, 0);
    QVERIFY(!statusLine()->isVisibleTo(Form1));
    // 200 characters: three draws each from the fresh source.
    QCOMPARE(Random.GeneratorSeed, 3117787432u);
    QVERIFY(rgb(picture()->image()) != before);
}

void TestCrashSequence::sequenceEnds_data()
{
    QTest::addColumn<int>("bootTickAt");
    QTest::addColumn<int>("crashTicks");
    QTest::addColumn<int>("endCount");

    // bootTickAt -1 never matches StepCounter, which starts at 0 and only rises here, so no boot
    // tick is delivered.
    QTest::newRow("crash ticks alone: ends at 100") << -1 << 100 << 100;
    // At StepCounter 30 a boot tick raises it to 31, so 99 crash ticks bring it to 100.
    QTest::newRow("boot tick 30 -> 31: one crash tick fewer") << 30 << 99 << 100;
    // A boot tick from 99 to 100 does not end the sequence; only the following crash tick (100 to
    // 101) does, so the end is checked on crash ticks only.
    QTest::newRow("boot tick 99 -> 100: the next crash tick ends it") << 99 << 100 << 101;
}

void TestCrashSequence::sequenceEnds()
{
    QFETCH(int, bootTickAt);
    QFETCH(int, crashTicks);
    QFETCH(int, endCount);

    pressStart(*fixture_.boxes);
    bool sawFarewell = false;
    fixture_.boxes->answer(IDOK, [&] {
        sawFarewell = true;
        QVERIFY(!Form1->Timer2->enabled());
        QCOMPARE(infoTexts(), extremeTexts);
        QVERIFY(!featureList()->isVisibleTo(Form1));
    });

    int ticks = 0;
    while (farewells(*fixture_.boxes) == 0 && ticks < 300) {
        // When the counter matches, the boot tick is delivered before that iteration's crash tick.
        if (StepCounter == bootTickAt)
            Form1->Timer1->tick();
        Form1->Timer2->tick();
        ++ticks;
    }

    QVERIFY(sawFarewell);
    QCOMPARE(ticks, crashTicks);
    QCOMPARE(StepCounter, endCount);
    // Exactly two boxes: the crash box from Start and the farewell box.
    QCOMPARE(fixture_.boxes->shown.size(), 2);
    const MessageBoxRequest farewell = fixture_.boxes->shown.last();
    QCOMPARE(farewell.text, farewellText);
    QCOMPARE(farewell.caption, u"Auf Wiedersehen"_s);
    QCOMPARE(farewell.type, 0x00u);
    QCOMPARE(infoTexts(), calmTexts);
    QVERIFY(featureList()->isVisibleTo(Form1));
    QVERIFY(!Form1->Timer2->enabled());
    // The controls stay where the last tick put them.
    QCOMPARE(strip()->pos(), stripAtNoon);
    QCOMPARE(infoBox()->pos(), boxAtNoon);
}

void TestCrashSequence::startWhileRunningRestartsTheCount()
{
    pressStart(*fixture_.boxes);
    // Fifty crash ticks take the counter to 50, halfway through the sequence.
    for (int i = 0; i < 50; ++i)
        Form1->Timer2->tick();
    QCOMPARE(StepCounter, 50);

    // A second Start resets the counter and keeps Timer2 running, so a full 100 further ticks are
    // needed and only one farewell box results.
    pressStart(*fixture_.boxes);
    QCOMPARE(StepCounter, 0);
    QVERIFY(Form1->Timer2->enabled());
    fixture_.boxes->answer(IDOK);
    QCOMPARE(crashTicksUntilFarewell(*fixture_.boxes), 100);
    QCOMPARE(farewells(*fixture_.boxes), 1);
}

void TestCrashSequence::overflowAbandonsOnlyThatCrashTick()
{
    pressStart(*fixture_.boxes);
    fixture_.boxes->shown.clear();
    statusLine()->show();
    const std::uint32_t seed = Random.GeneratorSeed;
    const QPoint stripBefore = strip()->pos();
    const QPoint boxBefore = infoBox()->pos();
    // The starting positions must differ from the noon positions, or unchanged positions after the
    // tick would not prove that placement was skipped.
    QVERIFY(stripBefore != stripAtNoon && boxBefore != boxAtNoon);
    // The next increment overflows a signed 32-bit counter.
    StepCounter = std::numeric_limits<std::int32_t>::max();
    fixture_.boxes->answer(IDOK);

    Form1->Timer2->tick();

    // The status line is hidden before the increment; nothing after it happens.
    QVERIFY(!statusLine()->isVisibleTo(Form1));
    // The counter wraps to the minimum, yet the seed, positions and boxes show that the rest of
    // the tick was abandoned.
    QCOMPARE(StepCounter, std::numeric_limits<std::int32_t>::min());
    QCOMPARE(Random.GeneratorSeed, seed);
    QCOMPARE(strip()->pos(), stripBefore);
    QCOMPARE(infoBox()->pos(), boxBefore);
    QCOMPARE(fixture_.boxes->texts(), QStringList{u"Integer-Überlauf."_s});
    QVERIFY(fixture_.boxes->shown.first().blocksOtherWindows);
    QVERIFY(Form1->Timer2->enabled());

    // The next tick runs normally from the wrapped value: it increments, places both controls at
    // their noon points and shows no further box.
    Form1->Timer2->tick();
    QCOMPARE(StepCounter, std::numeric_limits<std::int32_t>::min() + 1);
    QCOMPARE(strip()->pos(), stripAtNoon);
    QCOMPARE(infoBox()->pos(), boxAtNoon);
    QCOMPARE(fixture_.boxes->shown.size(), 1);
}

void TestCrashSequence::startWhileFarewellBoxIsOpen()
{
    pressStart(*fixture_.boxes);
    bool pressedInside = false;
    fixture_.boxes->answer(IDOK, [&] {
        pressedInside = true;
        // Start is pressed from inside the callback of the first sequence's farewell box; the
        // IDIGNORE that pressStart queues answers the new crash box.
        pressStart(*fixture_.boxes);
        QCOMPARE(fixture_.boxes->shown.last().caption, u"Fehler"_s);
        QVERIFY(Form1->Timer2->enabled());
        QCOMPARE(StepCounter, 0);
        // The new sequence runs while the first farewell box still waits.
        for (int i = 0; i < 10; ++i)
            Form1->Timer2->tick();
        QCOMPARE(infoTexts(), extremeTexts);
        QVERIFY(!featureList()->isVisibleTo(Form1));
    });
    // The ten ticks inside the callback happen within the hundredth tick, so the first sequence
    // still counts 100.
    QCOMPARE(crashTicksUntilFarewell(*fixture_.boxes), 100);
    QVERIFY(pressedInside);

    // Answering the first farewell box calms the texts although the strip still jumps.
    QCOMPARE(infoTexts(), calmTexts);
    QVERIFY(featureList()->isVisibleTo(Form1));
    QVERIFY(Form1->Timer2->enabled());
    QCOMPARE(StepCounter, 10);

    fixture_.boxes->answer(IDOK);
    // The restarted sequence already had 10 ticks inside the callback, so 90 more reach 100.
    QCOMPARE(crashTicksUntilFarewell(*fixture_.boxes), 90);
    QStringList captions;
    for (const auto& request : fixture_.boxes->shown)
        captions.append(request.caption);
    QCOMPARE(captions, (QStringList{u"Fehler"_s, u"Auf Wiedersehen"_s, u"Fehler"_s, u"Auf Wiedersehen"_s}));
    QVERIFY(!Form1->Timer2->enabled());
}

void TestCrashSequence::timerFailureLeavesTheRestUndone()
{
    // Timer1 runs; no second timer can be had.
    QVERIFY(Form1->Timer1->enabled());
    Timer::setTimerLimitForTesting(1);
    StepCounter = 37;
    statusLine()->show();
    const QImage before = rgb(picture()->image());
    fixture_.boxes->answer(IDIGNORE);
    // Two answers in order: one for the crash box, one for the timer failure report.
    fixture_.boxes->answer(IDOK);

    clickStart();

    QCOMPARE(fixture_.boxes->shown.size(), 2);
    const MessageBoxRequest report = fixture_.boxes->shown.last();
    QCOMPARE(report.text, u"Nicht genügend Timer verfügbar."_s);
    QCOMPARE(report.caption, u"Zelvora 2000 Demo"_s);
    QVERIFY(report.blocksOtherWindows);
    // What was set before the failure stays ...
    QCOMPARE(strip()->caption(), stripCaption);
    QCOMPARE(infoTexts(), extremeTexts);
    QCOMPARE(Form1->windowTitle(), crashCaption);
    // ... and nothing after it happens.
    QVERIFY(!Form1->Timer2->enabled());
    QCOMPARE(StepCounter, 37);
    QVERIFY(statusLine()->isVisibleTo(Form1));
    // The random source was never drawn from, so no characters were scattered.
    QCOMPARE(Random.GeneratorSeed, 0u);
    QCOMPARE(rgb(picture()->image()), before);
}

void TestCrashSequence::charactersLandInThePictureAndStay()
{
    const QImage sky = rgb(picture()->image());
    pressStart(*fixture_.boxes);
    const QImage drawn = rgb(picture()->image());
    // Start draws into a picture the size of the window.
    QCOMPARE(drawn.size(), QSize(640, 480));

    // Where the program's random source, in the same fresh state, puts the 200 characters.
    RandomSource places;
    QRegion cells;
    QList<QRect> firstCells;
    for (int i = 0; i < 200; ++i) {
        const RandomSource::ScatteredCharacter character = places.nextScatteredCharacter();
        // Wide enough for the widest glyph of the face at this size, one line high.
        const QRect cell(character.x, character.y, 16, 13);
        cells += cell;
        if (i < 3)
            firstCells.append(cell);
    }
    QCOMPARE(firstCells.first().topLeft(), QPoint(551, 15));

    // Every pixel that differs from the sky must lie inside some character cell.
    for (int y = 0; y < sky.height(); ++y) {
        for (int x = 0; x < sky.width(); ++x) {
            if (drawn.pixel(x, y) != sky.pixel(x, y) && !cells.contains(QPoint(x, y)))
                QFAIL(qPrintable(u"pixel (%1, %2) changed outside every character cell"_s.arg(x).arg(y)));
        }
    }
    // Gray below 96 counts as ink.
    const auto isDark = [](QRgb pixel) { return qGray(pixel) < 96; };
    for (int i = 0; i < 3; ++i) {
        const QRect cell = firstCells[i];
        // Code 0 too: a cell on an opaque white ground, drawn over the sky.
        QCOMPARE(drawn.pixel(cell.topLeft()), qRgb(255, 255, 255));
        QVERIFY2(drawn.copy(cell) != sky.copy(cell), qPrintable(u"cell %1 not drawn"_s.arg(i)));
    }
    for (const QRect& cell : {firstCells[1], firstCells[2]}) { // "3" and "Q" have ink
        bool ink = false;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                ink = ink || isDark(drawn.pixel(x, y));
        QVERIFY2(ink, qPrintable(u"no ink at (%1, %2)"_s.arg(cell.x()).arg(cell.y())));
    }

    // At midnight the strip lands on the first character, at noon it moves off again.
    const QRect firstCell = firstCells.first();
    // At midnight the strip moves to (0, 15) and covers the first character.
    MainWindowFixture::setUtcTime(QTime(0, 0));
    Form1->Timer2->tick();
    QCOMPARE(strip()->pos(), QPoint(0, 15));
    // The window grab differs in the first cell because the strip lies over it there.
    QVERIFY(rgb(Form1->grab().toImage()).copy(firstCell) != drawn.copy(firstCell));
    MainWindowFixture::setUtcTime(QTime(12, 0));
    Form1->Timer2->tick();
    QCOMPARE(strip()->pos(), stripAtNoon);
    // The picture's own image is unchanged after the strip has covered the cell and moved off, so
    // the characters stay drawn beneath it.
    QCOMPARE(rgb(picture()->image()), drawn);
    QCOMPARE(rgb(Form1->grab().toImage()).copy(firstCell), drawn.copy(firstCell));
}

QTEST_MAIN(TestCrashSequence)
#include "tst_crashsequence.moc"

#include "mainwindow/randomsource.h"

#include <QDateTime>
#include <QTest>

#include <time.h>

using namespace Qt::StringLiterals;

// The random source alone: no window, no clock of its own.
class TestRandomSource : public QObject
{
    Q_OBJECT
private slots:
    void firstCharactersOfAFreshSource();
    void clockReseedPlacesTheControls_data();
    void clockReseedPlacesTheControls();
    void systemClockReadsUtcTimeOfDay();
};

namespace {
struct Character
{
    std::uint32_t code, x, y;
};

// The Start button's draw order: character, then y, then x from twice the width.
Character drawCharacter(RandomSource& random)
{
    const std::uint32_t code = random.DrawBelow(256);
    const std::uint32_t y = random.DrawBelow(480);
    const std::uint32_t x = random.DrawBelow(1280) / 2;
    return {code, x, y};
}

RandomSource::UtcClock fixedClock(std::uint32_t msecsSinceMidnight)
{
    return [msecsSinceMidnight] { return msecsSinceMidnight; };
}
} // namespace

void TestRandomSource::firstCharactersOfAFreshSource()
{
    RandomSource random(fixedClock(0));
    QCOMPARE(random.GeneratorSeed, 0u);

    const Character first = drawCharacter(random);
    const Character second = drawCharacter(random);
    const Character third = drawCharacter(random);
    QCOMPARE(first.code, 0u);
    QCOMPARE(QPoint(first.x, first.y), QPoint(551, 15));
    QCOMPARE(second.code, 51u);
    QCOMPARE(QPoint(second.x, second.y), QPoint(429, 131));
    QCOMPARE(third.code, 81u);
    QCOMPARE(QPoint(third.x, third.y), QPoint(238, 77));

    for (int i = 3; i < 200; ++i)
        drawCharacter(random);
    QCOMPARE(random.GeneratorSeed, 3117787432u);
}

void TestRandomSource::clockReseedPlacesTheControls_data()
{
    QTest::addColumn<QTime>("utcTime");
    QTest::addColumn<std::uint32_t>("reseed");
    QTest::addColumn<std::uint32_t>("newSeed");
    QTest::addColumn<QPoint>("strip");
    QTest::addColumn<QPoint>("box");

    QTest::newRow("noon") << QTime(12, 0) << 43'200'000u << 377u << QPoint(531, 391) << QPoint(395, 345);
    QTest::newRow("midnight") << QTime(0, 0) << 0u << 0u << QPoint(0, 15) << QPoint(550, 97);
    QTest::newRow("last millisecond of the day")
        << QTime(23, 59, 59, 999) << 86'399'999u << 723u << QPoint(440, 423) << QPoint(504, 28);
}

void TestRandomSource::clockReseedPlacesTheControls()
{
    QFETCH(QTime, utcTime);
    QFETCH(std::uint32_t, reseed);
    QFETCH(std::uint32_t, newSeed);
    QFETCH(QPoint, strip);
    QFETCH(QPoint, box);

    // Start from a used state: the reseed must replace it, not mix into it.
    RandomSource random(fixedClock(utcTime.msecsSinceStartOfDay()));
    random.GeneratorSeed = 0xDEADBEEF;

    random.ReseedFromClock();
    QCOMPARE(random.GeneratorSeed, reseed);
    random.GeneratorSeed = random.DrawBelow(1000);
    QCOMPARE(random.GeneratorSeed, newSeed);
    const int stripLeft = random.DrawBelow(640);
    const int stripTop = random.DrawBelow(480);
    const int boxLeft = random.DrawBelow(639);
    const int boxTop = random.DrawBelow(479);
    QCOMPARE(QPoint(stripLeft, stripTop), strip);
    QCOMPARE(QPoint(boxLeft, boxTop), box);
}

void TestRandomSource::systemClockReadsUtcTimeOfDay()
{
    // Away from UTC, a clock reading local time would be off by an hour or more.
    qputenv("TZ", "Europe/Berlin");
    tzset();

    const std::uint32_t before = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
    const std::uint32_t read = RandomSource::systemUtcClock()();
    const std::uint32_t after = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
    if (after < before)
        QSKIP("midnight passed during the reading");
    QVERIFY2(before <= read && read <= after,
             qPrintable(u"%1 <= %2 <= %3"_s.arg(before).arg(read).arg(after)));
}

QTEST_APPLESS_MAIN(TestRandomSource)
#include "tst_randomsource.moc"

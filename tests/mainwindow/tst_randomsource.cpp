#include "mainwindow/randomsource.h"

#include <QDateTime>
#include <QTest>

#include <time.h>

using namespace Qt::StringLiterals;

// The random source alone: no window, no clock of its own. The figures are fixed:
// they are what the program draws, not what a copy of its arithmetic would say.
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
RandomSource::UtcClock fixedClock(std::uint32_t msecsSinceMidnight)
{
    return [msecsSinceMidnight] { return msecsSinceMidnight; };
}

QPoint cornerOf(const RandomSource::ScatteredCharacter& character)
{
    return {character.x, character.y};
}

QPoint cornerOf(const RandomSource::Place& place)
{
    return {place.left, place.top};
}
} // namespace

void TestRandomSource::firstCharactersOfAFreshSource()
{
    RandomSource random(fixedClock(0));
    QCOMPARE(random.GeneratorSeed, 0u);

    const RandomSource::ScatteredCharacter first = random.nextScatteredCharacter();
    const RandomSource::ScatteredCharacter second = random.nextScatteredCharacter();
    const RandomSource::ScatteredCharacter third = random.nextScatteredCharacter();
    QCOMPARE(first.code, 0u);
    QCOMPARE(cornerOf(first), QPoint(551, 15));
    QCOMPARE(second.code, 51u);
    QCOMPARE(cornerOf(second), QPoint(429, 131));
    QCOMPARE(third.code, 81u);
    QCOMPARE(cornerOf(third), QPoint(238, 77));

    for (int i = 3; i < 200; ++i)
        random.nextScatteredCharacter();
    QCOMPARE(random.GeneratorSeed, 3117787432u);
}

void TestRandomSource::clockReseedPlacesTheControls_data()
{
    QTest::addColumn<QTime>("utcTime");
    QTest::addColumn<std::uint32_t>("reseed");
    QTest::addColumn<std::uint32_t>("newSeed");
    QTest::addColumn<QPoint>("strip");
    QTest::addColumn<QPoint>("box");
    QTest::addColumn<std::uint32_t>("seedAfterwards");

    QTest::newRow("noon") << QTime(12, 0) << 43'200'000u << 377u << QPoint(531, 391) << QPoint(395, 345)
                          << 3096133893u;
    QTest::newRow("midnight") << QTime(0, 0) << 0u << 0u << QPoint(0, 15) << QPoint(550, 97) << 870078620u;
    QTest::newRow("last millisecond of the day")
        << QTime(23, 59, 59, 999) << 86'399'999u << 723u << QPoint(440, 423) << QPoint(504, 28) << 251768255u;
}

void TestRandomSource::clockReseedPlacesTheControls()
{
    QFETCH(QTime, utcTime);
    QFETCH(std::uint32_t, reseed);
    QFETCH(std::uint32_t, newSeed);
    QFETCH(QPoint, strip);
    QFETCH(QPoint, box);
    QFETCH(std::uint32_t, seedAfterwards);

    RandomSource clockOnly(fixedClock(utcTime.msecsSinceStartOfDay()));
    clockOnly.GeneratorSeed = 0xDEADBEEF;
    clockOnly.ReseedFromClock();
    QCOMPARE(clockOnly.GeneratorSeed, reseed);
    QCOMPARE(clockOnly.DrawBelow(1000), newSeed);

    // Start from a used state: the reseed must replace it, not mix into it.
    RandomSource random(fixedClock(utcTime.msecsSinceStartOfDay()));
    random.GeneratorSeed = 0xDEADBEEF;
    const RandomSource::CrashTickPlacement placement = random.nextCrashTickPlacement();
    QCOMPARE(cornerOf(placement.strip), strip);
    QCOMPARE(cornerOf(placement.box), box);
    QCOMPARE(random.GeneratorSeed, seedAfterwards);
}

void TestRandomSource::systemClockReadsUtcTimeOfDay()
{
    // Away from UTC, a clock reading local time would be off by an hour or more.
    qputenv("TZ", "Europe/Berlin");
    tzset();

    const qint64 before = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
    const qint64 read = RandomSource::systemUtcClock()();
    const qint64 after = QDateTime::currentDateTimeUtc().time().msecsSinceStartOfDay();
    if (after < before)
        QSKIP("midnight passed during the reading");
    // Newer Qt rounds the current time to the nearest millisecond where the program's
    // clock cuts the fraction off, so the reading may lag Qt's by one.
    QVERIFY2(before - 1 <= read && read <= after,
             qPrintable(u"%1 - 1 <= %2 <= %3"_s.arg(before).arg(read).arg(after)));
}

QTEST_APPLESS_MAIN(TestRandomSource)
#include "tst_randomsource.moc"

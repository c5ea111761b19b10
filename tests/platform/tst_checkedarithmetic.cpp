/*
 * Checks that Inc adds one to a qint32 in place and raises IntegerOverflowError, with a German
 * message, only when the largest value wraps round to the smallest.
 */
#include "platform/checkedarithmetic.h"

#include <QTest>

class CheckedArithmeticTest : public QObject
{
    Q_OBJECT
private slots:
    void increment_data();
    void increment();
};

void CheckedArithmeticTest::increment_data()
{
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("result");
    QTest::addColumn<bool>("overflows");
    QTest::newRow("zero") << 0 << 1 << false;
    QTest::newRow("minus one") << -1 << 0 << false;
    // 2147483647 plus one wraps to -2147483648; this is the only row where the error is expected.
    QTest::newRow("largest value wraps") << 2147483647 << qint32(-2147483647 - 1) << true;
    QTest::newRow("smallest value") << qint32(-2147483647 - 1) << -2147483647 << false;
}

void CheckedArithmeticTest::increment()
{
    QFETCH(qint32, value);
    QFETCH(qint32, result);
    QFETCH(bool, overflows);

    QString error;
    try {
        Inc(value);
    } catch (const IntegerOverflowError& overflow) {
        error = overflow.message();
    }

    // The wrapped value stays even though the error is raised.
    QCOMPARE(value, result);
    // Rows that do not overflow leave error a null QString, so any error raised there fails this
    // comparison.
    QCOMPARE(error, overflows ? QStringLiteral("Integer-Überlauf") : QString());
}

QTEST_MAIN(CheckedArithmeticTest)
#include "tst_checkedarithmetic.moc"

/*
 * Checks cp1252ToUnicode and requireCodePage. cp1252ToUnicode must turn each byte of a code page
 * 1252 text into exactly one UTF-16 character. requireCodePage must throw CodePageMissingError,
 * naming the code page and ICU, when Qt has no decoder for it. Single codes are compared with
 * their expected characters. Then all 256 bytes are decoded together to show that count and
 * position are kept.
 */
#include "platform/codepage.h"

#include <QTest>

class TestCodePage : public QObject
{
    Q_OBJECT
private slots:
    void decodesOneCharacterPerCode_data();
    void decodesOneCharacterPerCode();
    void everyByteStaysOneCharacter();
    void missingDecoderIsAnErrorNamingIt_data();
    void missingDecoderIsAnErrorNamingIt();
};

void TestCodePage::decodesOneCharacterPerCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("expected");
    QTest::newRow("0 stays the null character") << 0x00 << 0x0000;
    QTest::newRow("control code 0x1B") << 0x1B << 0x001B;
    QTest::newRow("0x41 is A") << 0x41 << 0x0041;
    QTest::newRow("0x80 is the euro sign") << 0x80 << 0x20AC;
    QTest::newRow("0x8A is S with caron") << 0x8A << 0x0160;
    QTest::newRow("0x9F is Y with diaeresis") << 0x9F << 0x0178;
    // The five undefined codes come out as the character of the same number, not as a replacement
    // character.
    QTest::newRow("undefined 0x81 keeps its code") << 0x81 << 0x0081;
    QTest::newRow("undefined 0x8D keeps its code") << 0x8D << 0x008D;
    QTest::newRow("undefined 0x8F keeps its code") << 0x8F << 0x008F;
    QTest::newRow("undefined 0x90 keeps its code") << 0x90 << 0x0090;
    QTest::newRow("undefined 0x9D keeps its code") << 0x9D << 0x009D;
    QTest::newRow("0xE4 is a umlaut") << 0xE4 << 0x00E4;
    QTest::newRow("0xFF is y with diaeresis") << 0xFF << 0x00FF;
}

void TestCodePage::decodesOneCharacterPerCode()
{
    QFETCH(int, code);
    QFETCH(int, expected);
    // The cast to char keeps the bit pattern, so codes from 0x80 up reach the decoder as that same
    // byte.
    const QString decoded = cp1252ToUnicode(QByteArray(1, static_cast<char>(code)));
    QCOMPARE(decoded.size(), 1);
    QCOMPARE(decoded.at(0).unicode(), expected);
}

void TestCodePage::everyByteStaysOneCharacter()
{
    QByteArray all;
    for (int code = 0; code < 256; ++code)
        all.append(static_cast<char>(code));
    const QString decoded = cp1252ToUnicode(all);
    QCOMPARE(decoded.size(), 256);
    // No byte may come out as U+FFFD, the undefined ones included.
    QVERIFY(!decoded.contains(QChar::ReplacementCharacter));
    // Neighbours do not merge or shift: a code decodes alike alone and in a text.
    for (int code = 0; code < 256; ++code)
        QCOMPARE(decoded.at(code), cp1252ToUnicode(all.mid(code, 1)).at(0));
    // The literal is split so that the escape \xDF does not swallow the following e as one more
    // hex digit.
    QCOMPARE(cp1252ToUnicode("Gr\xFC\xDF"
                             "e \x80"),
             QStringLiteral("Grüße €"));
}

void TestCodePage::missingDecoderIsAnErrorNamingIt_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("available");
    QTest::newRow("the program's code page") << QByteArray("windows-1252") << true;
    QTest::newRow("a code page Qt has no decoder for") << QByteArray("zelvora-0815") << false;
}

void TestCodePage::missingDecoderIsAnErrorNamingIt()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, available);
    QString error;
    try {
        requireCodePage(name.constData());
    } catch (const CodePageMissingError& missing) {
        error = QString::fromUtf8(missing.what());
    }
    // An empty error means requireCodePage returned normally, which must happen exactly when the
    // code page is available.
    QCOMPARE(error.isEmpty(), available);
    if (!available)
        QVERIFY2(error.contains(QLatin1String(name)) && error.contains(QLatin1String("ICU")),
                 qPrintable(error));
}

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"

/*
 * Checks parseCommandLine and judgeScaleFactor, which run before any application object exists,
 * hence QTEST_APPLESS_MAIN. Each case puts the program name in front of the arguments. It then
 * checks the request returned, the message text, and the platform and display the user named. Qt's
 * own options must pass through as Run with no text. Unknown options, stray arguments and missing
 * values become Mistake with a one-line message ending in the help hint. Help and version produce
 * their own text.
 */
#include "app/commandline.h"
#include "app/scalefactor.h"

#include <QTest>

// Registered so these types can serve as columns of data-driven rows.
Q_DECLARE_METATYPE(CommandLine::Request)
Q_DECLARE_METATYPE(ScaleFactor)

// What is decided before the application object exists, and so before any display.
class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void qtOptionsAreLeftToQt_data();
    void qtOptionsAreLeftToQt();
    void platformAndDisplayAsGiven_data();
    void platformAndDisplayAsGiven();
    void requestsAndMistakes_data();
    void requestsAndMistakes();
    void helpListsOurOptionsOnly();
    void scaleFactorRule_data();
    void scaleFactorRule();
};

void StartupTest::qtOptionsAreLeftToQt_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Each with a value that would be a stray argument if the option took none, or the
    // option's name, if it were read as a cluster of letters.
    const QList<QStringList> rows = {
        {},
        {"-platform", "xcb"},
        {"--platform", "xcb"},
        {"-platformpluginpath", "/nowhere"},
        {"-platformtheme", "none"},
        {"-plugin", "evdevtouch"},
        {"-display", ":0"},
        {"-style", "fusion"},
        {"-style=fusion"},
        {"-stylesheet", "look.qss"},
        {"-qwindowgeometry", "640x480+10+10"},
        {"-geometry", "640x480"},
        {"-qwindowtitle", "Titel"},
        {"-title", "Titel"},
        {"-qwindowicon", "icon.png"},
        {"-icon", "icon.png"},
        {"-name", "zelvora"},
        {"-session", "1234"},
        {"-qmljsdebugger=port:3768"},
        {"-reverse"},
        {"-widgetcount"},
        {"-nograb"},
        {"-dograb"},
        {"-reverse", "-style", "fusion", "-platform", "xcb:nograb"},
    };
    // Row names are the arguments joined by spaces, so the empty list gives an empty row name.
    for (const QStringList& row : rows)
        QTest::addRow("%s", qPrintable(row.join(' '))) << row;
}

void StartupTest::qtOptionsAreLeftToQt()
{
    QFETCH(QStringList, arguments);
    // The program name comes first, so the arguments under test start at index 1 as they would in
    // a real argument list.
    const CommandLine commandLine = parseCommandLine(QStringList{"zelvora2000"} + arguments);
    QCOMPARE(commandLine.request, CommandLine::Request::Run);
    // A plain run carries no message text.
    QCOMPARE(commandLine.text, QString());
}

// What the report of a display that cannot be opened names as the user's own choice.
void StartupTest::platformAndDisplayAsGiven_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    // -reverse takes no value, so neither field is set.
    QTest::newRow("neither") << QStringList{"-reverse"} << QString() << QString();
    QTest::newRow("both, separate values") << QStringList{"-platform", "xcb", "-display", ":9"} << "xcb"
                                           << ":9";
    // The single- and double-dash forms with = are both accepted, and only the part after = is
    // returned.
    QTest::newRow("both, with =") << QStringList{"-platform=wayland", "--display=:7"} << "wayland"
                                  << ":7";
}

void StartupTest::platformAndDisplayAsGiven()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    const CommandLine commandLine = parseCommandLine(QStringList{"zelvora2000"} + arguments);
    QCOMPARE(commandLine.request, CommandLine::Request::Run);
    QCOMPARE(commandLine.platform, platform);
    QCOMPARE(commandLine.display, display);
}

void StartupTest::requestsAndMistakes_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLine::Request>("request");
    QTest::addColumn<QString>("line");

    const auto help = CommandLine::Request::Help;
    const auto version = CommandLine::Request::Version;
    const auto mistake = CommandLine::Request::Mistake;
    const QString hint = "; see 'zelvora2000 --help'";
    QTest::newRow("-h") << QStringList{"-h"} << help << QString();
    QTest::newRow("--help") << QStringList{"--help"} << help << QString();
    // Help still wins when a Qt option comes before it.
    QTest::newRow("help after a Qt option") << QStringList{"-reverse", "-h"} << help << QString();
    // Version text ends in a newline; the mistake lines below carry none.
    QTest::newRow("-v") << QStringList{"-v"} << version << "zelvora2000 " + programVersion() + "\n";
    QTest::newRow("--version") << QStringList{"--version"} << version
                               << "zelvora2000 " + programVersion() + "\n";
    QTest::newRow("--frobnicate") << QStringList{"--frobnicate"} << mistake
                                  << "zelvora2000: unknown option '--frobnicate'" + hint;
    QTest::newRow("-frobnicate") << QStringList{"-frobnicate"} << mistake
                                 << "zelvora2000: unknown option '-frobnicate'" + hint;
    QTest::newRow("unknown with a value")
        << QStringList{"--frob=1"} << mistake << "zelvora2000: unknown option '--frob'" + hint;
    // -hv is one unknown option, not -h and -v.
    QTest::newRow("letters are no cluster")
        << QStringList{"-hv"} << mistake << "zelvora2000: unknown option '-hv'" + hint;
    // Even when help comes first, a later mistake decides the request.
    QTest::newRow("a mistake wins over help") << QStringList{"--help", "--frobnicate"} << mistake
                                              << "zelvora2000: unknown option '--frobnicate'" + hint;
    QTest::newRow("stray argument") << QStringList{"extra"} << mistake
                                    << "zelvora2000: unexpected argument 'extra'" + hint;
    QTest::newRow("stray after a flag")
        << QStringList{"-reverse", "extra"} << mistake << "zelvora2000: unexpected argument 'extra'" + hint;
    // fusion is taken as the value of -style, so only extra is stray.
    QTest::newRow("stray after an option's value") << QStringList{"-style", "fusion", "extra"} << mistake
                                                   << "zelvora2000: unexpected argument 'extra'" + hint;
    // After -- every word is a plain argument, and the program accepts none.
    QTest::newRow("an option after --")
        << QStringList{"--", "-reverse"} << mistake << "zelvora2000: unexpected argument '-reverse'" + hint;
    // An option that takes a value is a mistake when nothing follows it.
    QTest::newRow("value missing") << QStringList{"-platform"} << mistake
                                   << "zelvora2000: missing value after '-platform'" + hint;
}

void StartupTest::requestsAndMistakes()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Request, request);
    QFETCH(QString, line);
    const CommandLine commandLine = parseCommandLine(QStringList{"zelvora2000"} + arguments);
    QCOMPARE(commandLine.request, request);
    // The help text is long and is checked in helpListsOurOptionsOnly instead.
    if (request != CommandLine::Request::Help)
        QCOMPARE(commandLine.text, line);
}

void StartupTest::helpListsOurOptionsOnly()
{
    const QString text = parseCommandLine({"zelvora2000", "--help"}).text;
    // The help begins with the usage line.
    QVERIFY2(text.startsWith("Usage: zelvora2000 [options]\n"), qPrintable(text));
    for (const char* shown :
         {"-h, --help", "-v, --version", "-platform", "QT_SCALE_FACTOR", "zelvora2000(6)"})
        QVERIFY2(text.contains(QLatin1String(shown)), shown);
    // Qt's options are named in the closing words, not listed as ours.
    for (const char* hidden : {"--platform", "platformpluginpath", "qwindowgeometry", "widgetcount"})
        QVERIFY2(!text.contains(QLatin1String(hidden)), hidden);
    // The whole text ends in a newline, like the version line.
    QVERIFY(text.endsWith('\n'));
}

void StartupTest::scaleFactorRule_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<ScaleFactor>("verdict");
    const auto usable = ScaleFactor::Usable;
    const auto unusable = ScaleFactor::Unusable;
    // An empty value means the variable is not set, a verdict apart from usable and unusable.
    QTest::newRow("empty") << QByteArray() << ScaleFactor::Unset;
    QTest::newRow("1") << QByteArray("1") << usable;
    QTest::newRow("1.5") << QByteArray("1.5") << usable;
    QTest::newRow("2") << QByteArray("2") << usable;
    QTest::newRow("tiny but positive") << QByteArray("0.25") << usable;
    // Surrounding spaces are tolerated; a decimal comma or a trailing unit is not.
    QTest::newRow("spaces around") << QByteArray(" 2 ") << usable;
    QTest::newRow("0") << QByteArray("0") << unusable;
    // Zero in any spelling, negative zero included, is unusable. Of the rows here, only finite
    // values above zero pass.
    QTest::newRow("-0") << QByteArray("-0") << unusable;
    QTest::newRow("0.0") << QByteArray("0.0") << unusable;
    QTest::newRow("-1") << QByteArray("-1") << unusable;
    QTest::newRow("abc") << QByteArray("abc") << unusable;
    QTest::newRow("German decimal comma") << QByteArray("1,5") << unusable;
    QTest::newRow("2x") << QByteArray("2x") << unusable;
    QTest::newRow("inf") << QByteArray("inf") << unusable;
    QTest::newRow("-inf") << QByteArray("-inf") << unusable;
    QTest::newRow("nan") << QByteArray("nan") << unusable;
    // A value that overflows a double is rejected like inf.
    QTest::newRow("too large for a double") << QByteArray("1e999") << unusable;
}

void StartupTest::scaleFactorRule()
{
    QFETCH(QByteArray, value);
    QFETCH(ScaleFactor, verdict);
    // The verdict depends only on the raw bytes given, so no environment variable is set or read
    // here.
    QCOMPARE(judgeScaleFactor(value), verdict);
}

QTEST_APPLESS_MAIN(StartupTest)
#include "tst_startup.moc"

/*
 * Turns the arguments into a CommandLine request before any application object exists, and carries
 * out the requests that end the program at once. parseCommandLine registers help, version and Qt's
 * options, so Qt's options pass instead of counting as unknown. The first problem found becomes a
 * Mistake line that names the program. answerCommandLine prints that line or the help or version
 * text and gives the status, and a Run request keeps only -platform and -display.
 */
#include "app/commandline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <optional>

namespace {

const char* const programName = "zelvora2000";

// The options every Qt program takes, as QGuiApplication, QApplication and the X11
// plugin read them; the short X11 names are Qt's aliases.
const char* const qtOptionsWithValue[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowicon",
    "icon",
    "qwindowtitle",
    "title",
    "session",
    "display",
    "name",
    "style",
    "stylesheet",
    "qmljsdebugger",
};
const char* const qtFlags[] = {"reverse", "widgetcount", "nograb", "dograb"};

const char* const helpEpilogue =
    "\nIt also takes the options every Qt program takes, such as -platform, -display,\n"
    "-style and -reverse, and honours DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM,\n"
    "QT_SCALE_FACTOR and the locale; see zelvora2000(6).\n";

// Each name gets a hidden option. Names that take a value consume the next argument, so '-platform
// xcb' leaves no stray positional 'xcb'; the flags take none.
void addQtOptions(QCommandLineParser& parser)
{
    for (const char* name : qtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : qtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The parser names an unknown option without its dashes; the user should see it as typed.
QString asTyped(const QStringList& arguments, const QString& name)
{
    // Skips the program name and stops at '--', after which nothing is an option. Example: for
    // '--frobnicate=1' and the name 'frobnicate', two dashes are stripped, the part before '='
    // matches, and '--frobnicate' comes back.
    for (const QString& argument : arguments.mid(1)) {
        if (argument == QLatin1String("--"))
            break;
        const qsizetype dashes = argument.startsWith(QLatin1String("--")) ? 2 : 1;
        if (argument.startsWith(QLatin1Char('-')) &&
            argument.mid(dashes).section(QLatin1Char('='), 0, 0) == name)
            return argument.section(QLatin1Char('='), 0, 0);
    }
    // Not found among the arguments: shown with one dash.
    return QLatin1Char('-') + name;
}

CommandLine answer(CommandLine::Request request, const QString& text)
{
    CommandLine commandLine;
    commandLine.request = request;
    commandLine.text = text;
    return commandLine;
}

CommandLine mistake(const QString& what)
{
    // Example: "unexpected argument 'x'" becomes "zelvora2000: unexpected argument 'x'; see
    // 'zelvora2000 --help'".
    return answer(CommandLine::Request::Mistake,
                  QStringLiteral("%1: %2; see '%1 --help'").arg(QLatin1String(programName), what));
}

} // namespace

QStringList commandLineArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

QString programVersion()
{
    return QStringLiteral(ZELVORA_VERSION);
}

CommandLine parseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options are words behind a single dash: -platform is no cluster of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("A German-language joke program posing as the demo of a made-up operating system."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's version and exit."));
    parser.addOption(help);
    parser.addOption(version);
    addQtOptions(parser);

    // The checks run in a fixed order: parse errors, then positional arguments, then help before
    // version. So '-h -v' prints help and '-h extra' is a mistake.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Only the first unknown option is reported.
        if (!unknown.isEmpty())
            return mistake(QStringLiteral("unknown option '%1'").arg(asTyped(arguments, unknown.first())));
        QString reason = parser.errorText();
        // Qt's sentence, made part of ours.
        if (reason.endsWith(QLatin1Char('.')))
            reason.chop(1);
        // The lower-cased first letter lets the sentence read on after the program name; the check
        // keeps reason[0] off an empty string.
        if (!reason.isEmpty())
            reason[0] = reason[0].toLower();
        return mistake(reason);
    }
    if (!parser.positionalArguments().isEmpty())
        return mistake(QStringLiteral("unexpected argument '%1'").arg(parser.positionalArguments().first()));
    if (parser.isSet(help)) {
        // The usage line names the program as it was started, which the parser reads
        // from the application object; this one needs no display.
        int argc = 1;
        char name[] = "zelvora2000";
        char* argv[] = {name, nullptr};
        std::optional<QCoreApplication> application;
        // A caller's application object is reused. Otherwise a temporary one lives until the help
        // text is built in the return expression, and argc and name are declared first so they
        // stay valid meanwhile.
        if (!QCoreApplication::instance())
            application.emplace(argc, argv);
        return answer(CommandLine::Request::Help, parser.helpText() + QLatin1String(helpEpilogue));
    }
    if (parser.isSet(version))
        return answer(CommandLine::Request::Version,
                      QStringLiteral("%1 %2\n").arg(QLatin1String(programName), programVersion()));
    CommandLine run;
    run.platform = parser.value(QStringLiteral("platform"));
    run.display = parser.value(QStringLiteral("display"));
    return run;
}

int answerCommandLine(const CommandLine& commandLine)
{
    switch (commandLine.request) {
    case CommandLine::Request::Run:
        return 0;
    case CommandLine::Request::Help:
    case CommandLine::Request::Version:
        // Both texts already end in a newline. A failed flush, such as on a closed or full output,
        // gives status 1.
        std::fputs(commandLine.text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::Request::Mistake:
        // The mistake line has no newline of its own.
        std::fprintf(stderr, "%s\n", commandLine.text.toLocal8Bit().constData());
        return 1;
    }
    // Reached only for a value outside the four requests.
    return 1;
}

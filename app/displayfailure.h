#pragma once

#include <QByteArray>
#include <QString>

struct CommandLine;

// While the application object is built: when Qt finds no window system it can start
// on, it would abort with advice to reinstall. Instead the user reads one line that
// names the displays tried and what to do, and the program ends with status 1. Qt's
// other messages meanwhile are held back and passed on once the object stands.
class DisplayFailureReport
{
public:
    explicit DisplayFailureReport(const CommandLine& commandLine);
    ~DisplayFailureReport();
    DisplayFailureReport(const DisplayFailureReport&) = delete;
    DisplayFailureReport& operator=(const DisplayFailureReport&) = delete;

    // The application object stands: the held messages go out, the report ends.
    void end();

    // The line for the displays named by these settings (empty: not set); a platform
    // names the user's own choice of window system, with where it was made.
    static QString line(const QByteArray& display, const QByteArray& waylandDisplay, const QString& platform,
                        const QString& platformSource, bool displayFromOption);
};

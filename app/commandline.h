#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for, decided before the application object exists: help,
// the version and a mistake need no display.
struct CommandLine
{
    enum class Request { Run, Help, Version, Mistake };

    Request request = Request::Run;
    // The help text, or the line naming the mistake.
    QString text;
    // Qt's -platform and -display, as given (empty: not given); they win over the
    // environment.
    QString platform;
    QString display;
};

// The arguments as Qt would read them, before any application object exists.
QStringList commandLineArguments(int argc, char** argv);

// Qt's own options (-platform, -style, -reverse, ...) are known and left to Qt.
CommandLine parseCommandLine(const QStringList& arguments);

// Prints what a request other than Run asks for, help and version on stdout and a
// mistake on stderr, and gives the exit status.
int answerCommandLine(const CommandLine& commandLine);

QString programVersion();

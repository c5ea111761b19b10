/*
 * Runs an external program to completion and keeps its merged stdout and stderr, so a failing
 * check can print everything the tool said. readAll returns a file's bytes, or an empty array when
 * the file cannot be opened.
 */
#pragma once

#include <QFile>
#include <QProcess>

// One run of an external tool, its two output streams merged.
struct ToolRun
{
    bool started = false;
    bool finished = false;
    int exitCode = -1;
    QString output;

    // A timeout or a crash leaves finished false, so such a run never counts as succeeded,
    // whatever exit code was read.
    bool succeeded() const { return finished && exitCode == 0; }
};

inline ToolRun runTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    // Tests tell a missing tool from a failing one by this flag: a run that never started keeps
    // finished false and exitCode -1.
    run.started = process.waitForStarted();
    if (!run.started)
        return run;
    run.finished = process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = QString::fromUtf8(process.readAll());
    if (!run.finished)
        run.output += QStringLiteral("\n(%1 did not finish)").arg(program);
    return run;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#pragma once

#include <functional>

class QString;

// Every event handler of the program runs through runHandler. Qt must never see an
// exception unwind through its frames, so this is the one place that catches what a
// handler raises, reports it and lets the event loop go on.
void runHandler(const std::function<void()>& handler);

// The error report: the message followed by ".", captioned with the title, OK and the
// stop icon. Unlike the program's own boxes it takes input away from every other window
// while it is open.
void reportError(const QString& message);

// The application hands its title over when it is set. Until then the report is
// captioned with Qt's application name, which tests that build forms without the
// application object set themselves.
void setErrorReportTitle(const QString& title);

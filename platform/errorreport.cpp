/*
 * Turns what an event handler raises into an error box captioned with the title set here; a
 * PlatformError gives its own message, any other std::exception its what() text.
 */
#include "platform/errorreport.h"

#include "platform/errors.h"
#include "platform/messagebox.h"

#include <QCoreApplication>

namespace {
QString reportTitle;
} // namespace

void runHandler(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const PlatformError& error) {
        reportError(error.message());
    } catch (const std::exception& error) {
        reportError(QString::fromUtf8(error.what()));
    }
}

void reportError(const QString& message)
{
    // Only a title never set falls back to the application name; an empty title, once set, is used
    // as it is.
    const QString title = reportTitle.isNull() ? QCoreApplication::applicationName() : reportTitle;
    // The full stop is appended even when the message already ends with one.
    presentMessageBox({message + u'.', title, MB_OK | MB_ICONERROR, true});
}

void setErrorReportTitle(const QString& title)
{
    reportTitle = title;
}

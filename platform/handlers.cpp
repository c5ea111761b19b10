#include "platform/handlers.h"

#include "platform/application.h"
#include "platform/errors.h"
#include "platform/messagebox.h"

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
    // Tests build forms without the application object; they name the program themselves.
    const Application* app = Application::instance();
    const QString title = app ? app->title() : QCoreApplication::applicationName();
    // The full stop is appended even when the message already ends with one.
    presentMessageBox({message + u'.', title, MB_OK | MB_ICONERROR, true});
}

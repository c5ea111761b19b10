#include "platform/application.h"

#include "platform/accessibility.h"
#include "platform/codepage.h"
#include "platform/errorreport.h"
#include "platform/imagefile.h"
#include "platform/lookandfeel.h"
#include "platform/sessionend.h"
#include "platform/taskbarentry.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>

namespace {

// Button captions of the boxes come from Qt's own translations, in the desktop's language.
void loadQtTranslations(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

// The icon with enlargements by whole pixels: a window system that wants a bigger
// icon on a denser screen picks one of these instead of smoothing the pixel art.
QIcon programIcon()
{
    const QPixmap original = QPixmap::fromImage(readImageFile(QStringLiteral(":/assets/icon.png")));
    QIcon icon(original);
    for (const int scale : {2, 4})
        icon.addPixmap(
            original.scaled(original.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    return icon;
}

// X11 stays the window system wherever there is an X display, a Wayland session's
// included: the forms' fixed places and the taskbar entry rely on it. Without one the
// program runs on Wayland, where the compositor places the windows. Qt would take
// Wayland first; a choice made with Qt's own variable stands.
int& preferX11(int& argc)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb;wayland");
    return argc;
}

// Without the decoder the texts would come out as wrong characters. A fault of the
// installation: named in one line at start-up, before any window shows, rather than
// escaping the constructor and aborting.
void requireProgramCodePage()
{
    try {
        requireCodePage();
    } catch (const CodePageMissingError& missing) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), missing.what());
        std::exit(1);
    }
}

} // namespace

Application::Application(int& argc, char** argv) : qt_(preferX11(argc), argv)
{
    // Only the end request ends the loop: answering the welcome box closes the last
    // visible window, and that must not end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    requireProgramCodePage();
    LookAndFeel::apply(qt_);
    installAccessibility();
    loadQtTranslations(qt_);
    QApplication::setWindowIcon(programIcon());
    endProgramOnSessionEnd();

    // The entry exists from the start: the welcome box is open before any form is shown.
    // Only X11 lets the forms keep off the taskbar; elsewhere each window is its own
    // entry, and the entry's window would only be a stray speck the compositor places.
    taskbarEntry_ = std::make_unique<TaskbarEntry>([this]() -> QWidget* { return mainForm_; });
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        taskbarEntry_->show();
}

Application::~Application()
{
    deleteForms();
    taskbarEntry_.reset();
}

void Application::Initialize() {}

void Application::setTitle(const QString& title)
{
    // Not the display name: Qt would append that to every window caption.
    taskbarEntry_->setTitle(title);
    setErrorReportTitle(title);
}

int Application::Run()
{
    if (mainForm_)
        mainForm_->show();
    qt_.exec();
    deleteForms();
    return 0;
}

void Application::terminate()
{
    // exit() rather than quit(): quit() would first close every window, and closing
    // runs the forms' close handlers.
    const auto exitLoop = [] { QCoreApplication::exit(0); };
    QMetaObject::invokeMethod(&qt_, exitLoop, Qt::QueuedConnection);
}

void Application::adopt(Form* form)
{
    forms_.append(form);
    TaskbarEntry::excludeFromTaskbar(form);
    form->setWindowIcon(QApplication::windowIcon());
}

void Application::createFromDescription(Form* form)
{
    // A description naming a handler its form lacks is a fault of the build: the program
    // stops at start-up with the reason rather than at the first click.
    try {
        form->create();
    } catch (const FormDescriptionError& error) {
        qFatal("%s", error.what());
    }
}

void Application::makeMainForm(Form* form)
{
    mainForm_ = form;
    // Closing the main form ends the program; the window stays until the end request is fetched.
    form->setHidesWhenClosed(false);
    QObject::connect(form, &Form::closeAccepted, form, [this] { terminate(); });
}

void Application::deleteForms()
{
    // The latest first: a later form may still refer to an earlier one.
    while (!forms_.isEmpty())
        delete forms_.takeLast().data();
}

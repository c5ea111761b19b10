/*
 * Runs the steps in the order the helpers need. Arguments are judged and the scale factor checked
 * before anything of Qt starts, and the display report covers exactly the construction of the
 * application object.
 */
#include "app/commandline.h"
#include "app/displayfailure.h"
#include "app/scalefactor.h"
#include "errordialog/Zelvora2000_Demo_ErrorForm.h"
#include "mainwindow/Zelvora2000_Demo_Main.h"
#include "platform/application.h"

int main(int argc, char** argv)
{
    const CommandLine commandLine = parseCommandLine(commandLineArguments(argc, argv));
    if (commandLine.request != CommandLine::Request::Run)
        return answerCommandLine(commandLine);
    dropUnusableScaleFactor();

    DisplayFailureReport displayFailure(commandLine);
    Application app(argc, argv);
    displayFailure.end();
    app.Initialize();
    app.setTitle(QStringLiteral("Zelvora 2000 Demo"));
    app.CreateForm(Form1);
    app.CreateForm(Form2);
    return app.Run();
}

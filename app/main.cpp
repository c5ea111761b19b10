#include "errordialog/Zelvora2000_Demo_ErrorForm.h"
#include "mainwindow/Zelvora2000_Demo_Main.h"
#include "platform/application.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    app.Initialize();
    app.setTitle(QStringLiteral("Zelvora 2000 Demo"));
    app.CreateForm(Form1);
    app.CreateForm(Form2);
    return app.Run();
}

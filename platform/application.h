#pragma once

#include "platform/form.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <memory>

class TaskbarEntry;

// The application object: title, icon, the single taskbar entry, the forms and
// the event loop. Start-up reads like the sequence it is:
//
//     Application app(argc, argv);
//     app.Initialize();
//     app.setTitle(...);
//     app.CreateForm(Form1);
//     app.CreateForm(Form2);
//     return app.Run();
class Application
{
public:
    Application(int& argc, char** argv);
    ~Application();

    void Initialize();
    // Shown by the taskbar entry and on the error report.
    void setTitle(const QString& title);

    // Creates a form: the reference is set before the window is built from its
    // description and before its creation handler runs. The first form created
    // becomes the main form once its creation has finished.
    template <class T> void CreateForm(T*& reference)
    {
        auto* form = new T();
        reference = form;
        adopt(form);
        createFromDescription(form);
        if (!mainForm_)
            makeMainForm(form);
    }

    Form* mainForm() const { return mainForm_; }

    // Shows the main form and runs the event loop until terminate's request is fetched.
    int Run();

    // Posts the request to end the event loop.
    void terminate();

private:
    void adopt(Form* form);
    void createFromDescription(Form* form);
    void makeMainForm(Form* form);

    void deleteForms();

    QApplication qt_;
    std::unique_ptr<TaskbarEntry> taskbarEntry_;
    QList<QPointer<Form>> forms_;
    QPointer<Form> mainForm_;
};

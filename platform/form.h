#pragma once

#include <QByteArray>
#include <QWidget>

class QEventLoop;

// Modal results.
enum ModalResult : int {
    mrNone = 0,
    mrCancel = 2,
};

// A window built from a form description. The description names the handlers:
// the form's OnCreate and OnClose properties and each control's OnClick property
// hold the name of a public slot of the form. Every handler runs through runHandler.
//
// Closing follows the rules the windows rely on: a close request never closes the
// window in the middle of Qt's close handling; the main form runs OnClose and then
// posts the end of the program; a form shown modally only finishes its wait, and
// its OnClose runs once control is back in its own waiting loop.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    // Builds the window from its description, binds the handlers it names, then runs
    // OnCreate. Called once by the application object after the global reference is set.
    void create();

    // Shows the form modally and returns when a close request has been accepted and
    // OnClose has run. See the implementation for the exact order.
    int ShowModal();
    bool isShownModally() const { return modalLoop_ != nullptr; }

protected:
    // Builds the controls from the generated form description (setupUi).
    virtual void loadDescription() = 0;

    void closeEvent(QCloseEvent* event) override;

private:
    void bindHandlers();
    void invokeHandler(const QByteArray& name);
    void runCloseHandler();
    void acceptCloseRequest();

    QEventLoop* modalLoop_ = nullptr;
    int modalResult_ = mrNone;
};

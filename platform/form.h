#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QWidget>
#include <stdexcept>

class QEventLoop;

// Modal results.
enum ModalResult : int {
    mrNone = 0,
    mrCancel = 2,
};

// A form description that names a handler its form does not have, or a click handler
// for a control that cannot be clicked. A fault of the build, found when the form is
// created rather than at the first click.
class FormDescriptionError : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// A window built from a form description. The description names the handlers: the
// form's OnCreate and OnClose properties and each button's OnClick property hold the
// name of a public slot of the form. Every handler runs through runHandler. The form's
// `position` property is its place on screen, which uic leaves out of the generated code.
//
// Closing follows the rules the windows rely on: a close request never closes the
// window in the middle of Qt's close handling; a form runs OnClose and then hides, or,
// being the main form, stays on screen while the application ends the program; a form
// shown modally only finishes its wait, and its OnClose runs once control is back in
// its own waiting loop.
class Form : public QWidget
{
    Q_OBJECT
public:
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    // Builds the window from its description, places it, resolves the handlers it names,
    // then runs OnCreate. Called once by the application object after the global
    // reference is set. Raises FormDescriptionError before OnCreate runs.
    void create();

    // Shows the form modally and returns when a close request has been accepted and
    // OnClose has run. See the implementation for the exact order.
    int ShowModal();
    bool isShownModally() const { return modalLoop_ != nullptr; }

    // The main form is not hidden when its close is accepted: the application ends the
    // program instead, and the window stays on screen until that request is fetched.
    void setHidesWhenClosed(bool hides) { hidesWhenClosed_ = hides; }

signals:
    // A close request outside a modal wait was accepted and OnClose has run.
    void closeAccepted();

protected:
    // Builds the controls from the generated form description (setupUi).
    virtual void loadDescription() = 0;

    void closeEvent(QCloseEvent* event) override;

private:
    void placeOnScreen();
    void bindHandlers();
    QMetaMethod handlerNamed(const QByteArray& name) const;
    [[noreturn]] void failDescription(const QString& fault) const;
    void invokeHandler(const QMetaMethod& handler);
    void acceptCloseRequest();

    QMetaMethod onCreate_;
    QMetaMethod onClose_;
    bool hidesWhenClosed_ = true;
    QEventLoop* modalLoop_ = nullptr;
    int modalResult_ = mrNone;
};

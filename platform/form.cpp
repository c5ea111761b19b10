#include "platform/form.h"

#include "platform/application.h"
#include "platform/handlers.h"
#include "platform/inputblock.h"
#include "platform/screencursor.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMetaMethod>

Form::Form(QWidget* owner) : QWidget(owner, Qt::Window) {}

Form::~Form()
{
    ScreenCursor::removeForm(this);
}

void Form::create()
{
    loadDescription();
    ScreenCursor::addForm(this); // once its controls exist, so an override in force reaches them
    bindHandlers();
    invokeHandler(property("OnCreate").toByteArray());
}

void Form::bindHandlers()
{
    const auto buttons = findChildren<QAbstractButton*>();
    for (QAbstractButton* button : buttons) {
        const QByteArray name = button->property("OnClick").toByteArray();
        if (!name.isEmpty())
            connect(button, &QAbstractButton::clicked, this, [this, name] { invokeHandler(name); });
    }
}

void Form::invokeHandler(const QByteArray& name)
{
    if (name.isEmpty())
        return;
    const int index = metaObject()->indexOfMethod(name + "()");
    if (index < 0)
        qFatal("The form description of %s names a handler it does not have: %s", metaObject()->className(),
               name.constData());
    const QMetaMethod method = metaObject()->method(index);
    runHandler([this, &method] {
        // Straight into the moc-generated dispatcher, not through QMetaMethod::invoke:
        // whatever the handler raises then unwinds through no frame of Qt's own.
        void* noArguments[] = {nullptr};
        method.enclosingMetaObject()->d.static_metacall(this, QMetaObject::InvokeMetaMethod,
                                                        method.relativeMethodIndex(), noArguments);
    });
}

void Form::runCloseHandler()
{
    invokeHandler(property("OnClose").toByteArray());
}

void Form::closeEvent(QCloseEvent* event)
{
    // The window never closes inside Qt's own close handling: that would refuse a second
    // close request while the first one's handler still waits in a box. A blocked form
    // never gets here: the block refuses every close request.
    event->ignore();
    if (modalLoop_) {
        // The close takes effect once control is back in the modal wait, after every
        // handler still waiting in a box above it has finished.
        modalResult_ = mrCancel;
        modalLoop_->quit();
        return;
    }
    QMetaObject::invokeMethod(this, &Form::acceptCloseRequest, Qt::QueuedConnection);
}

void Form::acceptCloseRequest()
{
    runCloseHandler();
    Application* app = Application::instance();
    if (app && app->mainForm() == this)
        app->Terminate(); // the main form stays on screen until the end request is fetched
    else
        hide();
}

int Form::ShowModal()
{
    const TCursor cursorBefore = ScreenCursor::cursor();
    ScreenCursor::setCursor(crDefault);
    InputBlock block(this);

    QEventLoop loop;
    modalLoop_ = &loop;
    modalResult_ = mrNone;
    show();
    raise();
    activateWindow();
    loop.exec();

    // OnClose runs while the others are still blocked and the cursor is still the default;
    // a further close request meanwhile finds the wait already finished.
    runCloseHandler();
    modalLoop_ = nullptr;
    hide();
    ScreenCursor::setCursor(cursorBefore);
    block.release();
    return modalResult_;
}

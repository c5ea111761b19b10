#include "platform/form.h"

#include "platform/errorreport.h"
#include "platform/inputblock.h"
#include "platform/screencursor.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>

Form::Form(QWidget* owner) : QWidget(owner, Qt::Window) {}

Form::~Form()
{
    ScreenCursor::removeForm(this);
}

void Form::create()
{
    loadDescription();
    placeOnScreen();
    ScreenCursor::addForm(this); // once its controls exist, so an override in force reaches them
    bindHandlers();
    invokeHandler(onCreate_);
}

void Form::placeOnScreen()
{
    const QVariant position = property("position");
    if (position.isValid())
        move(position.toPoint());
}

void Form::bindHandlers()
{
    onCreate_ = handlerNamed(property("OnCreate").toByteArray());
    onClose_ = handlerNamed(property("OnClose").toByteArray());
    const auto controls = findChildren<QWidget*>();
    for (QWidget* control : controls) {
        const QByteArray name = control->property("OnClick").toByteArray();
        if (name.isEmpty())
            continue;
        auto* button = qobject_cast<QAbstractButton*>(control);
        if (!button)
            failDescription(
                QStringLiteral("gives a click handler to %1, which is no button").arg(control->objectName()));
        const QMetaMethod handler = handlerNamed(name);
        connect(button, &QAbstractButton::clicked, this, [this, handler] { invokeHandler(handler); });
    }
}

QMetaMethod Form::handlerNamed(const QByteArray& name) const
{
    if (name.isEmpty())
        return {};
    const int index = metaObject()->indexOfMethod(name + "()");
    if (index < 0)
        failDescription(QStringLiteral("names a handler it does not have: %1").arg(QLatin1String(name)));
    return metaObject()->method(index);
}

void Form::failDescription(const QString& fault) const
{
    const QString form = QLatin1String(metaObject()->className());
    throw FormDescriptionError(
        QStringLiteral("The form description of %1 %2").arg(form, fault).toStdString());
}

void Form::invokeHandler(const QMetaMethod& handler)
{
    if (!handler.isValid())
        return;
    runHandler([this, &handler] {
        // Through the form's own qt_metacall, which moc generates for each form class, not
        // through QMetaMethod::invoke: it asks Qt's base classes for their share of the
        // index first, and they have returned before the handler runs, so whatever the
        // handler raises unwinds through no frame of Qt's own library.
        void* noArguments[] = {nullptr};
        qt_metacall(QMetaObject::InvokeMetaMethod, handler.methodIndex(), noArguments);
    });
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
    invokeHandler(onClose_);
    if (hidesWhenClosed_)
        hide();
    emit closeAccepted();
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
    invokeHandler(onClose_);
    modalLoop_ = nullptr;
    hide();
    ScreenCursor::setCursor(cursorBefore);
    block.release();
    return modalResult_;
}

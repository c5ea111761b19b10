#include "platform/messagebox.h"

#include "platform/inputblock.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <optional>

namespace {

MessageBoxPresenter* installedPresenter = nullptr;

QMessageBox::Icon iconOf(unsigned type)
{
    switch (type & 0xF0) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct BoxButton
{
    QMessageBox::StandardButton button;
    int result;
};

// The button set, first button first: it is the default button.
QList<BoxButton> buttonsOf(unsigned type)
{
    switch (type & 0x0F) {
    case MB_ABORTRETRYIGNORE:
        return {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

// A box whose Escape and close command answer Cancel, or OK when that is the only
// button. A set with neither (Abort, Retry, Ignore) gets no escape button at all, so
// Qt ignores both there and only the buttons answer.
class PlatformMessageBox : public QMessageBox
{
public:
    explicit PlatformMessageBox(const MessageBoxRequest& request)
        : QMessageBox(iconOf(request.type), request.caption, request.text)
    {
        const auto buttons = buttonsOf(request.type);
        for (const BoxButton& choice : buttons) {
            // Qt sorts standard buttons by role, which would put Abort behind Ignore.
            // Buttons of one role keep the order given, so each joins as an action
            // under Qt's own translated caption.
            QPushButton* standard = addButton(choice.button);
            const QString caption = standard->text();
            removeButton(standard);
            delete standard;
            QPushButton* button = addButton(caption, QMessageBox::ActionRole);
            answers_.append({button, choice.result});
            if (choice.result == IDCANCEL || buttons.size() == 1)
                setEscapeButton(button);
        }
        setDefaultButton(answers_.first().first);
        // QMessageBox makes itself modal to the whole application; these boxes block
        // nothing but the handler that waits for them.
        setWindowModality(Qt::NonModal);
        if ((request.type & 0x0F) == MB_ABORTRETRYIGNORE)
            setWindowFlag(Qt::WindowCloseButtonHint, false);
    }

    int answer() const
    {
        for (const auto& [button, result] : answers_)
            if (button == clickedButton())
                return result;
        // Unanswered only when the program is ending; no caller then repeats anything.
        return IDCANCEL;
    }

private:
    QList<std::pair<QPushButton*, int>> answers_;
};

// The real boxes. Each waits in a loop of its own, so only the handler that opened it
// is held up; as the loops nest, a box opened later on top is always finished first.
class PlatformPresenter : public MessageBoxPresenter
{
public:
    int present(const MessageBoxRequest& request) override
    {
        const QPointer<QWidget> activeBefore = QApplication::activeWindow();
        PlatformMessageBox box(request);
        std::optional<InputBlock> block;
        if (request.blocksOtherWindows)
            block.emplace(&box);

        QEventLoop loop;
        QObject::connect(&box, &QMessageBox::finished, &loop, &QEventLoop::quit);
        box.show();
        box.raise();
        box.activateWindow();
        loop.exec();

        box.hide();
        block.reset();
        // Left to itself the window manager may pick any window to activate next; the
        // window the user was working in gets it back, as the dialog must after its boxes.
        if (activeBefore && activeBefore->isVisible() && !InputBlock::isBlocked(activeBefore))
            activeBefore->activateWindow();
        return box.answer();
    }
};

} // namespace

int messageBox(const QString& text, const QString& caption, unsigned type)
{
    return presentMessageBox({text, caption, type, false});
}

int presentMessageBox(const MessageBoxRequest& request)
{
    if (installedPresenter)
        return installedPresenter->present(request);
    static PlatformPresenter platformPresenter;
    return platformPresenter.present(request);
}

void setMessageBoxPresenter(MessageBoxPresenter* presenter)
{
    installedPresenter = presenter;
}

#pragma once

#include <QString>

// Types: one button set plus at most one icon.
enum MessageBoxType : unsigned {
    MB_OK = 0x00,
    MB_ABORTRETRYIGNORE = 0x02,
    MB_RETRYCANCEL = 0x05,
    MB_ICONERROR = 0x10,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};

// Identifiers of the button that closed a box.
enum MessageBoxResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
};

struct MessageBoxRequest
{
    QString text;
    QString caption;
    unsigned type = MB_OK;
    // Only the error report sets this: it blocks every other window while open.
    bool blocksOtherWindows = false;
};

// Shows a box with no owner and blocks the calling handler until it is answered.
// Nothing else is blocked: other windows stay usable, timers keep ticking and a
// handler started meanwhile may open a further box on top.
int messageBox(const QString& text, const QString& caption, unsigned type = MB_OK);

// Shows any request, the error report's included, through the installed presenter.
int presentMessageBox(const MessageBoxRequest& request);

// Who shows the boxes. The program uses the real boxes; tests install a scripted
// presenter that records each request and answers it.
class MessageBoxPresenter
{
public:
    virtual ~MessageBoxPresenter() = default;
    virtual int present(const MessageBoxRequest& request) = 0;
};

// nullptr restores the real boxes.
void setMessageBoxPresenter(MessageBoxPresenter* presenter);

#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

// The program's single taskbar entry: a window of the application's own that shows
// the application title and icon and nothing else. The forms are kept off the
// taskbar, so the entry keeps the title whatever caption the main form gets.
// Activating the entry brings the program's active form forward; its Close command
// closes the main form, once there is one. The program is minimized and restored as a
// whole through the entry, as the forms have none of their own.
class TaskbarEntry : public QWidget
{
    Q_OBJECT
public:
    explicit TaskbarEntry(std::function<QWidget*()> mainForm);

    void setTitle(const QString& title);

    // Keeps a form off the taskbar. Must be called before the form is first shown.
    static void excludeFromTaskbar(QWidget* window);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void activateForm();

    std::function<QWidget*()> mainForm_;
    // The form the user worked in last: activating the entry brings it back.
    QPointer<QWidget> lastActive_;
};

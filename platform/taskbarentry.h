#pragma once

#include <QWidget>
#include <functional>

// The program's single taskbar entry: a window of the application's own that shows
// the application title and icon and nothing else. The forms are kept off the
// taskbar, so the entry keeps the title whatever caption the main form gets.
// Activating the entry brings the program's active form forward; its Close command
// closes the main form, once there is one.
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
    void closeEvent(QCloseEvent* event) override;

private:
    std::function<QWidget*()> mainForm_;
};

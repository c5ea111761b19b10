#pragma once

class QWidget;

enum TCursor : int {
    crDefault = 0,
    crArrow = -2,
    crHourGlass = -11,
};

// The single application-wide cursor override. While it is not crDefault, the
// client area of every form and of each of its controls shows it, whatever the
// control would show by itself; frames, caption bars and message boxes keep theirs.
// A change takes effect at once; setting the current value does nothing.
namespace ScreenCursor {
TCursor cursor();
void setCursor(TCursor cursor);
// Forms register themselves once their controls exist; an override already in force
// reaches them at once.
void addForm(QWidget* form);
void removeForm(QWidget* form);
} // namespace ScreenCursor

#pragma once

class QString;
class QWidget;

// What a screen reader is told of changes away from the focus. A form description marks
// a widget with the property `announce`:
//  - "changes": its new caption is announced whenever it changes while it is on screen;
//  - "appearance": when it appears in a window already on screen, and again once after
//    the texts of its controls have changed, it is announced with those texts.
// Nothing that is not on screen is announced, and the focus never moves.
inline constexpr char announceProperty[] = "announce";

// Tells a screen reader the text as a polite announcement from the source's window.
void announce(QWidget* source, const QString& text);

// Starts watching what Qt tells assistive technology for changes of marked widgets. An
// update handler installed before stays in the chain. Called by installAccessibility.
void installAnnouncements();

#pragma once

// What assistive technology hears of the program beyond what Qt derives by itself:
// the main form reads as a frame and a form shown modally, or described as a dialog, as
// a dialog, a picture as an image, a caption panel by its caption, and the window that
// only carries the taskbar entry stays out of the tree; the application reads by that
// entry's title. Marked widgets announce their changes: see announcements.h.
// Call once, before the first window is shown.
void installAccessibility();

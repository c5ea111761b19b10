#pragma once

#include <QByteArray>

// Qt's QT_SCALE_FACTOR enlarges every window; zero, a negative or an unreadable value
// gives the first box a size no window can have, and nothing ever shows.
enum class ScaleFactor { Unset, Usable, Unusable };

// Read as Qt reads it; an empty value counts as unset.
ScaleFactor judgeScaleFactor(const QByteArray& value);

// Before the application object: an unusable QT_SCALE_FACTOR is named in one warning
// line and dropped, so the program runs at scale 1.
void dropUnusableScaleFactor();

/*
 * Checks QT_SCALE_FACTOR before Qt reads it, and removes an unusable value after one warning line.
 */
#include "app/scalefactor.h"

#include <QtGlobal>
#include <cmath>
#include <cstdio>

namespace {
const char* const variable = "QT_SCALE_FACTOR";
}

ScaleFactor judgeScaleFactor(const QByteArray& value)
{
    if (value.isEmpty())
        return ScaleFactor::Unset;
    bool ok = false;
    const double factor = value.toDouble(&ok);
    // Examples: '1.5' is usable; '0', '-2' and 'abc' are not, and a value read as infinity or
    // not-a-number fails the finite check.
    return ok && std::isfinite(factor) && factor > 0 ? ScaleFactor::Usable : ScaleFactor::Unusable;
}

void dropUnusableScaleFactor()
{
    const QByteArray value = qgetenv(variable);
    if (judgeScaleFactor(value) != ScaleFactor::Unusable)
        return;
    std::fprintf(stderr, "zelvora2000: warning: %s=%s is not a positive number; running at scale 1\n",
                 variable, value.constData());
    qunsetenv(variable);
}

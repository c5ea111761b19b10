#pragma once

#include "platform/errors.h"

#include <cstdint>
#include <limits>

// Overflow-checked increment: the value wraps like the hardware does and only then
// the error is raised, so the wrapped value is what later code sees.
inline void Inc(std::int32_t& value)
{
    if (value == std::numeric_limits<std::int32_t>::max()) {
        value = std::numeric_limits<std::int32_t>::min();
        throw IntegerOverflowError();
    }
    ++value;
}

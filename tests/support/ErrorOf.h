#pragma once

#include "platform/vb/Error.h"

#include <functional>

// The number of the error a statement raises, 0 when it raises none: for
// tests of statements whose failure is part of their behaviour.
inline long error_of(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

#pragma once

#include <cstdlib>

namespace test_support {

// The step between the fault positions a fault-injection loop tries: each
// one, unless KELDOR_FAULT_STRIDE asks for every n-th, as the sanitizer run
// does to keep within its time. The loops still run until the operation
// completes, so the last position is always passed.
inline int fault_stride()
{
    static const int stride = [] {
        const char* text = std::getenv("KELDOR_FAULT_STRIDE");
        const int value = text ? std::atoi(text) : 1;
        return value > 0 ? value : 1;
    }();
    return stride;
}

}

#pragma once

#include <chrono>

namespace keldor::testing {

// How long a test waits for something that must happen (an answer printed,
// a window shown, a timer run out): long enough that only a fault reaches
// it, however busy the machine. A test waits for the event itself, never a
// fixed time in its place.
inline constexpr std::chrono::seconds kGenerousLimit { 60 };
inline constexpr int kGenerousLimitMs = static_cast<int>(kGenerousLimit.count() * 1000);

}

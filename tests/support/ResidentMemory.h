#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace keldor::testing {

// Whether the program's own allocator is in use: under AddressSanitizer
// memory is handed back on the sanitizer's terms, and what the process
// holds says nothing of what the program gave back.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kOwnAllocator = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kOwnAllocator = false;
#else
inline constexpr bool kOwnAllocator = true;
#endif
#else
inline constexpr bool kOwnAllocator = true;
#endif

// The memory the process holds in RAM now.
inline long resident_kib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::atol(line.c_str() + 6);
    return 0;
}

}

#pragma once

// The register the hierarchy and registry benchmarks fill: items EQ000001
// on, a hundredth of them at the top, a fifth under those, the rest under
// the fifth.

#include <cstdio>
#include <string>

namespace bench {

inline std::string item_id(int n)
{
    char id[16];
    std::snprintf(id, sizeof id, "EQ%06d", n);
    return id;
}

inline std::string parent_of(int n, int items)
{
    const int tops = items / 100;
    const int middles = items / 5;
    if (n <= tops)
        return "";
    if (n <= tops + middles)
        return item_id(1 + n % tops);
    return item_id(tops + 1 + n % middles);
}

}

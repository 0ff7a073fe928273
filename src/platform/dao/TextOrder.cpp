/*
 * Walks both texts in step, folding each byte, and lets length decide only when the shared part
 * ties.
 */
#include "platform/dao/TextOrder.h"

#include <algorithm>

namespace dao {

namespace {

// The folding of the engine's NOCASE collation: only A to Z.
unsigned char folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

}

int text_order_compare(std::string_view a, std::string_view b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folding goes to lower case, so "_" (95) sorts before "A" (65, folded to 97).
        const unsigned char ca = folded(a[i]);
        const unsigned char cb = folded(b[i]);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

}

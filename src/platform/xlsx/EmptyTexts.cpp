#include "platform/xlsx/EmptyTexts.h"

#include <algorithm>

namespace xlsx {

namespace {

constexpr std::string_view kOpen = "<t>";
constexpr std::string_view kClose = "</t>";

}

bool TakesAStandIn(std::string_view text)
{
    while (text.starts_with(kEmptyTextStandIn))
        text.remove_prefix(kEmptyTextStandIn.size());
    return text.empty();
}

void StandInEmptier::feed(std::string_view xml)
{
    m_pending.append(xml);
    pass(false);
}

void StandInEmptier::finish() { pass(true); }

void StandInEmptier::pass(bool last)
{
    // A view into m_pending, which must therefore stay unchanged until the erase at the end.
    const std::string_view pending(m_pending);
    std::size_t sent = 0; // what is sent or dropped
    std::size_t at = 0;   // where the search goes on
    std::size_t kept = pending.size();
    for (;;) {
        const std::size_t open = pending.find(kOpen, at);
        // With more to come, up to two last bytes are held back, as "<t" may be completed by the
        // next piece.
        if (open == std::string_view::npos) {
            // The end may hold the start of an opening tag.
            if (!last)
                kept = std::max(at, pending.size() - std::min(pending.size(), kOpen.size() - 1));
            break;
        }
        std::size_t end = open + kOpen.size();
        long stand_ins = 0;
        while (pending.substr(end).starts_with(kEmptyTextStandIn)) {
            end += kEmptyTextStandIn.size();
            ++stand_ins;
        }
        if (!last && pending.size() - end < std::max(kEmptyTextStandIn.size(), kClose.size())) {
            kept = open; // the element may go on in the next piece
            break;
        }
        if (stand_ins > 0 && pending.substr(end).starts_with(kClose)) {
            const std::size_t dropped = open + kOpen.size();
            m_sink(pending.substr(sent, dropped - sent));
            sent = dropped + kEmptyTextStandIn.size();
            ++m_emptied;
        }
        at = end;
    }
    kept = std::max(kept, sent);
    if (kept > sent)
        m_sink(pending.substr(sent, kept - sent));
    m_pending.erase(0, kept);
}

}

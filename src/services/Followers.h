#pragma once

// The followers of one owner of a fact: each holder of the fact registers
// what it does when the owner announces a change, and the owner announces
// each change once. A holder is keyed by its own type (its window class, or
// a tag of its own): connecting it again replaces its earlier follower, so a
// window connected twice never follows twice. Followers run in the order
// they were first registered; one that fails is skipped, and the others
// still follow.

#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/vb/Error.h"

namespace services {

template<typename Change>
class Followers {
public:
    using Follower = std::function<void(const Change&)>;

    void follow(std::type_index holder, Follower follower)
    {
        for (Entry& entry : m_entries)
            if (entry.holder == holder) {
                entry.follower = std::move(follower);
                return;
            }
        m_entries.push_back({ holder, std::move(follower) });
    }

    void announce(const Change& change) const
    {
        // A copy: a follower may connect another holder while it runs, and
        // that one holds nothing of the change yet.
        const std::vector<Entry> now = m_entries;
        for (const Entry& entry : now)
            vb::skip_on_error([&] { entry.follower(change); });
    }

private:
    struct Entry {
        std::type_index holder;
        Follower follower;
    };
    std::vector<Entry> m_entries;
};

}

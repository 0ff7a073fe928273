#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace listing {

// The text of an outline as those who print or copy it take it: its length,
// and its bytes handed over a piece at a time. A short text is held as it
// is; the hierarchy window's outline is made from its tree each time it is
// written, since its lines are indented by their depth and a deep tree's
// outline is mostly indentation, gigabytes of it: what is held does not
// grow with the text.
class OutlineText {
public:
    using Pieces = std::function<void(std::string_view piece)>;
    using Writer = std::function<void(const Pieces& out)>;

    OutlineText() = default;
    OutlineText(std::uint64_t size, Writer write)
        : m_size(size)
        , m_write(std::move(write))
    {
    }
    // A text held whole.
    static OutlineText held(std::string text)
    {
        auto kept = std::make_shared<const std::string>(std::move(text));
        OutlineText outline { kept->size(), [kept](const Pieces& out) { out(*kept); } };
        outline.m_held = kept->capacity();
        return outline;
    }

    std::uint64_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // The bytes of text held in memory between writes.
    std::size_t bytes_held() const { return m_held; }
    void write(const Pieces& out) const
    {
        if (m_write)
            m_write(out);
    }
    // The whole text in memory: for a text known to be short.
    std::string text() const
    {
        std::string whole;
        whole.reserve(static_cast<std::size_t>(m_size));
        write([&whole](std::string_view piece) { whole.append(piece); });
        return whole;
    }

private:
    std::uint64_t m_size = 0;
    std::size_t m_held = 0;
    Writer m_write;
};

}

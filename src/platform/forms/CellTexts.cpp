#include "platform/forms/CellTexts.h"

#include "platform/vb/Error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

namespace forms {

namespace {

// Text that no cell holds is dropped once it is over half the block and
// worth the copy.
constexpr std::size_t kCompactAbove = std::size_t { 1 } << 20;

[[noreturn]] void out_of_memory() { vb::raise(vb::errc::kOutOfMemory, "Out of memory"); }

// Grows or shrinks a block of plain bytes to `capacity` units in place where
// the system can (a large block is remapped, not copied).
template<typename T>
void resize_block(T*& block, std::size_t& capacity, std::size_t wanted)
{
    if (wanted == capacity)
        return;
    if (wanted == 0) {
        std::free(block);
        block = nullptr;
        capacity = 0;
        return;
    }
    void* moved = std::realloc(block, wanted * sizeof(T));
    if (!moved)
        out_of_memory();
    block = static_cast<T*>(moved);
    capacity = wanted;
}

// Room for `needed` units, growing by half again at least so that filling a
// table row by row stays linear.
template<typename T>
void reserve_block(T*& block, std::size_t& capacity, std::size_t needed)
{
    if (needed <= capacity)
        return;
    resize_block(block, capacity, std::max({ needed, capacity + capacity / 2, std::size_t { 64 } }));
}

}

CellTexts::~CellTexts() { release(); }

CellTexts::CellTexts(CellTexts&& other) noexcept
    : m_spans(std::exchange(other.m_spans, nullptr))
    , m_span_capacity(std::exchange(other.m_span_capacity, 0))
    , m_text(std::exchange(other.m_text, nullptr))
    , m_text_size(std::exchange(other.m_text_size, 0))
    , m_text_capacity(std::exchange(other.m_text_capacity, 0))
    , m_unused(std::exchange(other.m_unused, 0))
    , m_rows(std::exchange(other.m_rows, 0))
    , m_cols(std::exchange(other.m_cols, 0))
{
}

CellTexts& CellTexts::operator=(CellTexts&& other) noexcept
{
    if (this == &other)
        return *this;
    release();
    m_spans = std::exchange(other.m_spans, nullptr);
    m_span_capacity = std::exchange(other.m_span_capacity, 0);
    m_text = std::exchange(other.m_text, nullptr);
    m_text_size = std::exchange(other.m_text_size, 0);
    m_text_capacity = std::exchange(other.m_text_capacity, 0);
    m_unused = std::exchange(other.m_unused, 0);
    m_rows = std::exchange(other.m_rows, 0);
    m_cols = std::exchange(other.m_cols, 0);
    return *this;
}

// Only the cells cut off are visited: adding a row to a table being filled
// must not cost a pass over the rows before it.
void CellTexts::forget_texts_outside(int rows, int cols)
{
    const int kept_rows = std::min(rows, m_rows);
    if (cols < m_cols)
        for (int r = 0; r < kept_rows; ++r)
            for (int c = cols; c < m_cols; ++c)
                m_unused += span(r, c).size;
    for (int r = kept_rows; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            m_unused += span(r, c).size;
}

void CellTexts::reshape(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows == m_rows && cols == m_cols)
        return;
    forget_texts_outside(rows, cols);
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    if (cols == m_cols || m_rows == 0) {
        // Rows added or cut at the end: the cells before them stay in place.
        reserve_block(m_spans, m_span_capacity, count);
        if (count > cell_count())
            std::memset(static_cast<void*>(m_spans + cell_count()), 0, (count - cell_count()) * sizeof(Span));
    } else {
        Span* spans = static_cast<Span*>(std::calloc(std::max<std::size_t>(count, 1), sizeof(Span)));
        if (!spans)
            out_of_memory();
        const int kept_cols = std::min(cols, m_cols);
        for (int r = 0; kept_cols > 0 && r < std::min(rows, m_rows); ++r)
            std::memcpy(static_cast<void*>(spans + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols)),
                &span(r, 0), static_cast<std::size_t>(kept_cols) * sizeof(Span));
        std::free(m_spans);
        m_spans = spans;
        m_span_capacity = std::max<std::size_t>(count, 1);
    }
    m_rows = rows;
    m_cols = cols;
    compact_when_mostly_unused();
}

std::string_view CellTexts::at(int row, int col) const
{
    const Span& s = span(row, col);
    return s.size == 0 ? std::string_view() : std::string_view(m_text + s.offset, s.size);
}

std::uint32_t CellTexts::append(std::string_view text)
{
    if (m_text_size + text.size() > std::numeric_limits<std::uint32_t>::max())
        out_of_memory();
    reserve_block(m_text, m_text_capacity, m_text_size + text.size());
    std::memcpy(m_text + m_text_size, text.data(), text.size());
    const auto offset = static_cast<std::uint32_t>(m_text_size);
    m_text_size += text.size();
    return offset;
}

void CellTexts::set(int row, int col, std::string_view text)
{
    Span& s = span(row, col);
    if (text.size() <= s.size) {
        // A text no longer than the old one takes its place.
        if (!text.empty())
            std::memmove(m_text + s.offset, text.data(), text.size());
        m_unused += s.size - text.size();
        s.size = static_cast<std::uint32_t>(text.size());
        if (text.empty())
            s.offset = 0;
        compact_when_mostly_unused();
        return;
    }
    // The text may be another cell's: growing the block would move it.
    const bool own = m_text && text.data() >= m_text && text.data() < m_text + m_text_size;
    const std::string copy = own ? std::string(text) : std::string();
    const std::uint32_t offset = append(own ? std::string_view(copy) : text);
    Span& placed = span(row, col);
    m_unused += placed.size;
    placed = { offset, static_cast<std::uint32_t>(text.size()) };
    compact_when_mostly_unused();
}

void CellTexts::clear()
{
    if (m_spans)
        std::memset(static_cast<void*>(m_spans), 0, cell_count() * sizeof(Span));
    resize_block(m_text, m_text_capacity, 0);
    m_text_size = 0;
    m_unused = 0;
}

void CellTexts::release()
{
    std::free(m_spans);
    std::free(m_text);
    m_spans = nullptr;
    m_text = nullptr;
    m_span_capacity = m_text_size = m_text_capacity = m_unused = 0;
    m_rows = m_cols = 0;
}

void CellTexts::shrink_to_fit()
{
    compact();
    resize_block(m_spans, m_span_capacity, cell_count());
    resize_block(m_text, m_text_capacity, m_text_size);
}

std::size_t CellTexts::storage_bytes() const { return m_span_capacity * sizeof(Span) + m_text_capacity; }

void CellTexts::compact_when_mostly_unused()
{
    if (m_unused > kCompactAbove && m_unused * 2 > m_text_size)
        compact();
}

// Copies the texts the cells hold, in cell order, into a fresh block.
void CellTexts::compact()
{
    if (m_unused == 0)
        return;
    const std::size_t size = m_text_size - m_unused;
    char* text = size ? static_cast<char*>(std::malloc(size)) : nullptr;
    if (size && !text)
        out_of_memory();
    std::size_t end = 0;
    for (std::size_t i = 0; i < cell_count(); ++i) {
        Span& s = m_spans[i];
        if (s.size == 0)
            continue;
        std::memcpy(text + end, m_text + s.offset, s.size);
        s.offset = static_cast<std::uint32_t>(end);
        end += s.size;
    }
    std::free(m_text);
    m_text = text;
    m_text_size = m_text_capacity = size;
    m_unused = 0;
}

}

#include "platform/forms/CellTexts.h"

#include "platform/vb/Error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include <sys/mman.h>

namespace forms {

namespace {

// Text that no cell holds is dropped once it is over half the block and
// worth the copy.
constexpr std::size_t kCompactAbove = std::size_t { 1 } << 20;

[[noreturn]] void out_of_memory() { vb::raise(vb::errc::kOutOfMemory, "Out of memory"); }

// Blocks from this size on are mapped from the system on their own: they
// grow in place (remapped, not copied), only the pages written count as
// memory in use, and freeing one gives it straight back. In the allocator's
// heap, a block grown row by row leaves its earlier copies behind as free
// but resident memory, more than the cells themselves take.
constexpr std::size_t kMapAbove = std::size_t { 1 } << 20;

bool is_mapped(std::size_t bytes) { return bytes >= kMapAbove; }

void* map_bytes(std::size_t bytes)
{
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void free_bytes(void* block, std::size_t bytes)
{
    if (!block)
        return;
    if (is_mapped(bytes))
        ::munmap(block, bytes);
    else
        std::free(block);
}

// The block at `block` (`old_bytes` long) made `new_bytes` long, its first
// bytes kept; nullptr when the system has no room (the old block stays).
void* resize_bytes(void* block, std::size_t old_bytes, std::size_t new_bytes)
{
    if (!block || old_bytes == 0)
        return is_mapped(new_bytes) ? map_bytes(new_bytes) : std::malloc(new_bytes);
    if (is_mapped(old_bytes) && is_mapped(new_bytes)) {
        void* moved = ::mremap(block, old_bytes, new_bytes, MREMAP_MAYMOVE);
        return moved == MAP_FAILED ? nullptr : moved;
    }
    if (!is_mapped(old_bytes) && !is_mapped(new_bytes))
        return std::realloc(block, new_bytes);
    void* moved = is_mapped(new_bytes) ? map_bytes(new_bytes) : std::malloc(new_bytes);
    if (!moved)
        return nullptr;
    std::memcpy(moved, block, std::min(old_bytes, new_bytes));
    free_bytes(block, old_bytes);
    return moved;
}

// Grows or shrinks a block of plain units to `wanted` units.
template<typename T>
void resize_block(T*& block, std::size_t& capacity, std::size_t wanted)
{
    if (wanted == capacity)
        return;
    if (wanted == 0) {
        free_bytes(block, capacity * sizeof(T));
        block = nullptr;
        capacity = 0;
        return;
    }
    void* moved = resize_bytes(block, capacity * sizeof(T), wanted * sizeof(T));
    if (!moved)
        out_of_memory();
    block = static_cast<T*>(moved);
    capacity = wanted;
}

// A new block of `count` units, all zero.
template<typename T>
T* zeroed_block(std::size_t count)
{
    T* block = nullptr;
    std::size_t capacity = 0;
    resize_block(block, capacity, count);
    if (!is_mapped(count * sizeof(T))) // mapped pages come zeroed
        std::memset(static_cast<void*>(block), 0, count * sizeof(T));
    return block;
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
        Span* spans = zeroed_block<Span>(std::max<std::size_t>(count, 1));
        const int kept_cols = std::min(cols, m_cols);
        for (int r = 0; kept_cols > 0 && r < std::min(rows, m_rows); ++r)
            std::memcpy(static_cast<void*>(spans + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols)),
                &span(r, 0), static_cast<std::size_t>(kept_cols) * sizeof(Span));
        free_bytes(m_spans, m_span_capacity * sizeof(Span));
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
    resize_block(m_spans, m_span_capacity, 0);
    resize_block(m_text, m_text_capacity, 0);
    m_text_size = m_unused = 0;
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
    char* text = nullptr;
    std::size_t capacity = 0;
    resize_block(text, capacity, size);
    std::size_t end = 0;
    for (std::size_t i = 0; i < cell_count(); ++i) {
        Span& s = m_spans[i];
        if (s.size == 0)
            continue;
        std::memcpy(text + end, m_text + s.offset, s.size);
        s.offset = static_cast<std::uint32_t>(end);
        end += s.size;
    }
    free_bytes(m_text, m_text_capacity);
    m_text = text;
    m_text_size = m_text_capacity = size;
    m_unused = 0;
}

}

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace forms {

// The texts of a table of cells, kept compactly: all the text in one block,
// and for each cell only where its text lies in that block (8 bytes), not a
// string object per cell. A grid of a large report then costs little more
// than its text. Large blocks are mapped from the system on their own, so
// that a table being filled grows in place and is never held twice, and a
// table let go of gives its memory straight back.
//
// Rows and columns are not checked here: the grid that owns the table checks
// them and raises its own errors.
class CellTexts {
public:
    CellTexts() = default;
    ~CellTexts();
    CellTexts(CellTexts&& other) noexcept;
    CellTexts& operator=(CellTexts&& other) noexcept;
    CellTexts(const CellTexts&) = delete;
    CellTexts& operator=(const CellTexts&) = delete;

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // A new shape keeps the texts of the cells the old and new shapes share;
    // the other cells are empty.
    void reshape(int rows, int cols);

    // A cell's text, valid until the table next changes.
    std::string_view at(int row, int col) const;
    void set(int row, int col, std::string_view text);
    // Every cell empty; the shape stays and the text's memory goes back.
    void clear();
    // No cells and no memory at all.
    void release();
    // Gives back what growing set aside for texts and cells still to come.
    void shrink_to_fit();

    // The memory the table holds, in bytes.
    std::size_t storage_bytes() const;
    // How much of the text block holds no cell's text any more.
    std::size_t unused_text_bytes() const { return m_unused; }

private:
    struct Span {
        std::uint32_t offset;
        std::uint32_t size;
    };

    std::size_t cell_count() const { return static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols); }
    Span& span(int row, int col) { return m_spans[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(col)]; }
    const Span& span(int row, int col) const
    {
        return m_spans[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(col)];
    }
    void forget_texts_outside(int rows, int cols);
    std::uint32_t append(std::string_view text);
    void compact_when_mostly_unused();
    void compact();

    Span* m_spans { nullptr };
    std::size_t m_span_capacity { 0 };
    char* m_text { nullptr };
    std::size_t m_text_size { 0 };
    std::size_t m_text_capacity { 0 };
    std::size_t m_unused { 0 };
    int m_rows { 0 };
    int m_cols { 0 };
};

}

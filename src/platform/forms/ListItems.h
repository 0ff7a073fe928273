#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

// The entries of a list box or combo box: texts with their ItemData, kept in
// sorted order when asked. Private to the forms folder.
class ListItems {
public:
    int count() const { return static_cast<int>(m_texts.size()); }
    bool empty() const { return m_texts.empty(); }
    const std::string& text(int index) const { return m_texts[index]; }
    void set_text(int index, std::string text) { m_texts[index] = std::move(text); }
    long data(int index) const { return m_data[index]; }
    void set_data(int index, long data) { m_data[index] = data; }

    // Inserts at `index`, or at the end (-1), or in sorted place when sorted
    // and no index is given. Returns the new entry's position.
    int insert(std::string text, int index, bool sorted);
    // Room for `count` entries, for a list filled at once.
    void reserve(int count)
    {
        m_texts.reserve(static_cast<std::size_t>(count));
        m_data.reserve(static_cast<std::size_t>(count));
    }
    // An empty list filled at once with texts already in its order (any
    // order when not sorted) takes them whole, each with ItemData 0, and
    // `texts` is left empty; false, with nothing taken, otherwise. The
    // texts of a large register are then neither moved nor held twice.
    bool take_whole(std::vector<std::string>& texts, bool sorted);
    // Removes the rows, given in ascending order, in one pass (error 5 when
    // one is out of range or out of order, and nothing goes); answers where
    // the entry at `chosen` stands after, -1 when it went or `chosen` is -1.
    int remove(const std::vector<int>& rows, int chosen);
    void clear();
    // The first entry equal to `text` without regard to case, or -1.
    int find_exact(std::string_view text) const;
    // The first entry after `after` (wrapping) whose text starts with the
    // character, without regard to case; -1 when none.
    int find_starting(char c, int after) const;

private:
    std::vector<std::string> m_texts;
    std::vector<long> m_data;
};

// Removes the elements at the rows, given in ascending order, in one pass:
// a list of a large register may lose thousands of rows at once. What
// stands before the first row stays where it is.
template<typename Elements, typename Row>
void erase_rows(Elements& elements, const std::vector<Row>& rows)
{
    if (rows.empty())
        return;
    std::size_t kept = static_cast<std::size_t>(rows.front());
    std::size_t next = 0;
    for (std::size_t i = kept; i < elements.size(); ++i) {
        if (next < rows.size() && static_cast<std::size_t>(rows[next]) == i) {
            ++next;
            continue;
        }
        if (kept != i)
            elements[kept] = std::move(elements[i]);
        ++kept;
    }
    elements.resize(kept);
}

// The order of a sorted list: without regard to case, blanks before
// punctuation, punctuation before digits, digits before letters, so that
// " ALL CATEGORIES" leads a list of categories.
bool list_order_less(std::string_view a, std::string_view b);
// The same order told in one pass: below zero when `a` goes first, zero for
// texts equal without regard to case, above zero when `b` goes first.
int list_order_compare(std::string_view a, std::string_view b);
bool equal_ignoring_case(std::string_view a, std::string_view b);
// Whether the text begins with the character typed, without regard to case:
// what a list, a combo box or a tree jumps to when a character is typed.
bool starts_with_character(std::string_view text, char c);

}

/*
 * Stores the entries of a list, orders them and searches them. Texts and item data sit in two
 * vectors that insert, take_whole, remove and clear change together, so that an index means the
 * same entry in both. Sorted places come from list_order_compare, and ListOrderPrefixes packs that
 * same order into two numbers covering the first sixteen bytes of a text.
 */
#include "platform/forms/ListItems.h"

#include <algorithm>
#include <cctype>

#include "platform/forms/ListOrderSort.h"
#include "platform/forms/Raise.h"

namespace forms {

namespace {

// Rank of a character class in a sorted list: blank, punctuation, digit, letter.
int rank(unsigned char c)
{
    if (c == ' ')
        return 0;
    if (std::isdigit(c))
        return 2;
    // Bytes from 0x80 up rank as letters even where the locale's isalpha does not know them.
    if (std::isalpha(c) || c >= 0x80)
        return 3;
    return 1;
}

}

int list_order_compare(std::string_view a, std::string_view b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        // Sorting a large list compares texts with long common beginnings;
        // equal bytes are equal in rank and case.
        if (ca == cb)
            continue;
        int ra = rank(ca);
        int rb = rank(cb);
        if (ra != rb)
            return ra < rb ? -1 : 1;
        int ua = std::toupper(ca);
        int ub = std::toupper(cb);
        if (ua != ub)
            return ua < ub ? -1 : 1;
    }
    // One text begins the other here, so the shorter goes first: "Ab" before "abc".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool list_order_less(std::string_view a, std::string_view b) { return list_order_compare(a, b) < 0; }

// Each byte numbered by its place among the distinct (rank, case) pairs
// that list_order_compare compares, from 1, so that 0 stands for the end of
// a shorter text.
ListOrderPrefixes::ListOrderPrefixes()
{
    std::array<int, 256> pair {};
    // The factor keeps rank above case: "a" and "A" both give 3 * 1024 + 65 = 3137 and so share
    // one code.
    for (int c = 0; c < 256; ++c)
        pair[c] = rank(static_cast<unsigned char>(c)) * 1024 + std::toupper(c);
    std::vector<int> distinct(pair.begin(), pair.end());
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // With 0 kept for the end of a text, a byte has room for 255 codes; beyond that the table is
    // left unfilled.
    if (distinct.size() > 255)
        return;
    for (int c = 0; c < 256; ++c)
        m_code[c] = static_cast<unsigned char>(
            1 + (std::lower_bound(distinct.begin(), distinct.end(), pair[c]) - distinct.begin()));
    m_usable = true;
}

ListOrderPrefixes::Prefix ListOrderPrefixes::of(std::string_view text) const
{
    Prefix prefix;
    if (!m_usable)
        return prefix;
    const auto eight = [&](std::size_t from) {
        std::uint64_t number = 0;
        // The first character lands in the highest byte, so comparing two numbers compares the
        // texts from the left, and "B", padded with zeros, stays below "BA".
        for (std::size_t i = from; i < from + 8; ++i)
            number = (number << 8) | (i < text.size() ? m_code[static_cast<unsigned char>(text[i])] : 0u);
        return number;
    };
    // Equal prefixes settle nothing about what follows the sixteenth byte; longer texts still need
    // the full comparison.
    prefix.first = eight(0);
    prefix.second = eight(8);
    return prefix;
}

bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for negative values other than EOF, which a plain char may
               // hold, hence the casts.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool starts_with_character(std::string_view text, char c)
{
    return !text.empty() && equal_ignoring_case(text.substr(0, 1), std::string_view(&c, 1));
}

int ListItems::insert(std::string text, int index, bool sorted)
{
    if (index < 0 && sorted) {
        // After every entry that does not sort after it, so equal entries keep their order.
        // Lists are mostly filled from queries already in order: such an
        // entry goes at the end after one comparison.
        if (m_texts.empty() || !list_order_less(text, m_texts.back())) {
            index = count();
        } else {
            // The binary search relies on the entries already being in list order.
            auto it = std::upper_bound(m_texts.begin(), m_texts.end(), text,
                [](const std::string& value, const std::string& entry) { return list_order_less(value, entry); });
            index = static_cast<int>(it - m_texts.begin());
        }
    } else if (index < 0) {
        index = count();
    }
    // A given index is not checked here; it must lie between 0 and count().
    m_texts.insert(m_texts.begin() + index, std::move(text));
    m_data.insert(m_data.begin() + index, 0);
    return index;
}

bool ListItems::take_whole(std::vector<std::string>& texts, bool sorted)
{
    if (!m_texts.empty() || (sorted && !std::is_sorted(texts.begin(), texts.end(), list_order_less)))
        return false;
    m_texts = std::move(texts);
    // A vector moved from is not promised to be empty.
    texts.clear();
    m_data.assign(m_texts.size(), 0);
    return true;
}

namespace {

bool rows_ascending_within(const std::vector<int>& rows, int count)
{
    // Equal neighbours are refused too: with {2, 2}, erase_rows would wait for the second 2 after
    // passing it and keep every later row.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i] < 0 || rows[i] >= count || (i > 0 && rows[i] <= rows[i - 1]))
            return false;
    return true;
}

int row_after_removal(int row, const std::vector<int>& rows)
{
    // The count of removed rows before this one is how far it moves up: with rows {1, 4}, entry 5
    // becomes 3, while entry 4 gives -1.
    const auto below = std::lower_bound(rows.begin(), rows.end(), row);
    if (below != rows.end() && *below == row)
        return -1;
    return row - static_cast<int>(below - rows.begin());
}

}

int ListItems::remove(const std::vector<int>& rows, int chosen)
{
    if (!rows_ascending_within(rows, count()))
        fail::invalid_call();
    erase_rows(m_texts, rows);
    erase_rows(m_data, rows);
    return chosen < 0 ? -1 : row_after_removal(chosen, rows);
}

void ListItems::clear()
{
    m_texts.clear();
    m_data.clear();
}

int ListItems::find_exact(std::string_view text) const
{
    for (int i = 0; i < count(); ++i)
        if (equal_ignoring_case(m_texts[i], text))
            return i;
    return -1;
}

int ListItems::find_starting(char c, int after) const
{
    int n = count();
    for (int step = 1; step <= n; ++step) {
        // With four entries and `after` 2 this visits 3, 0, 1, 2, so the starting entry is tried
        // last and is found again when it is the sole match.
        int i = ((after < 0 ? -1 : after) + step) % n;
        if (starts_with_character(m_texts[i], c))
            return i;
    }
    return -1;
}

}

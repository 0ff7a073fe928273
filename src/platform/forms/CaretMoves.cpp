/*
 * Each move reduces the text to one byte per character, clamps the caret into that string and
 * walks it, so positions count characters, not bytes. The moves up and down are built from the
 * helpers that find line edges and step over breaks. Nothing is kept between calls: each one
 * copies the lead bytes of the whole text again, however short the move.
 */
#include "platform/forms/CaretMoves.h"

#include <algorithm>
#include <string>

namespace forms::caret_moves {

namespace {

// One byte per character, its lead byte: enough to tell white space and
// line breaks apart from the rest, with positions that count characters.
std::string leads_of(std::string_view text)
{
    std::string leads;
    leads.reserve(text.size());
    // Continuation bytes (10xxxxxx) are skipped: "aé" is 61 C3 A9 and leaves 61 C3, two positions.
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            leads.push_back(c);
    return leads;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool is_break(char c) { return c == '\r' || c == '\n'; }

int clamped(const std::string& leads, int caret) { return std::clamp(caret, 0, static_cast<int>(leads.size())); }

int start_of_line(const std::string& leads, int at)
{
    while (at > 0 && !is_break(leads[at - 1]))
        --at;
    return at;
}

int end_of_line(const std::string& leads, int at)
{
    while (at < static_cast<int>(leads.size()) && !is_break(leads[at]))
        ++at;
    return at;
}

// Past the line break at `at` (CR LF counts as one).
int after_break(const std::string& leads, int at)
{
    // Reads leads[at] unchecked, so `at` must lie before the end; line_down returns early on the
    // last line.
    if (leads[at] == '\r' && at + 1 < static_cast<int>(leads.size()) && leads[at + 1] == '\n')
        return at + 2;
    return at + 1;
}

// Back before the line break that ends just before `at`.
int before_break(const std::string& leads, int at)
{
    // Needs `at` of 1 or more; line_up returns early when the line starts at 0.
    if (leads[at - 1] == '\n' && at >= 2 && leads[at - 2] == '\r')
        return at - 2;
    return at - 1;
}

}

int word_left(std::string_view text, int caret)
{
    const std::string leads = leads_of(text);
    int at = clamped(leads, caret);
    // White space goes first, then the word: in "ab cd", 4 goes to 3, but 3 goes to 0.
    while (at > 0 && is_space(leads[at - 1]))
        --at;
    while (at > 0 && !is_space(leads[at - 1]))
        --at;
    return at;
}

int word_right(std::string_view text, int caret)
{
    const std::string leads = leads_of(text);
    const int length = static_cast<int>(leads.size());
    int at = clamped(leads, caret);
    while (at < length && !is_space(leads[at]))
        ++at;
    while (at < length && is_space(leads[at]))
        ++at;
    return at;
}

int line_start(std::string_view text, int caret)
{
    const std::string leads = leads_of(text);
    return start_of_line(leads, clamped(leads, caret));
}

int line_end(std::string_view text, int caret)
{
    const std::string leads = leads_of(text);
    return end_of_line(leads, clamped(leads, caret));
}

int line_up(std::string_view text, int caret)
{
    const std::string leads = leads_of(text);
    const int at = clamped(leads, caret);
    const int start = start_of_line(leads, at);
    if (start == 0)
        return at;
    const int above_end = before_break(leads, start);
    const int above_start = start_of_line(leads, above_end);
    // In "abc", CR LF, "abcdef", caret 10 is column 5; the line above ends at 3, so the caret
    // lands on 3.
    return std::min(above_start + (at - start), above_end);
}

int line_down(std::string_view text, int caret)
{
    const std::string leads = leads_of(text);
    const int at = clamped(leads, caret);
    const int end = end_of_line(leads, at);
    if (end == static_cast<int>(leads.size()))
        return at;
    const int below_start = after_break(leads, end);
    const int below_end = end_of_line(leads, below_start);
    return std::min(below_start + (at - start_of_line(leads, at)), below_end);
}

}

#pragma once

// The workbook library cannot store an empty text: it writes a blank cell,
// or none, which a spreadsheet reads as no entry at all, where the program
// put a text holding "" (an apostrophe-led entry). So an empty text is
// written as a stand-in text, and the saved file's XML is then streamed
// through StandInEmptier, which empties it again.
//
// A text the program sets that is itself made only of stand-ins is written
// with one more, and the emptier takes one off every text made only of
// stand-ins: each text reads back as it was set, and no pass over the
// sheet's texts is needed before its first row is written.

#include <functional>
#include <string>
#include <string_view>

namespace xlsx {

// Private-use characters (U+E000 U+F8FF), which no text the program puts in
// a sheet holds by design.
inline constexpr std::string_view kEmptyTextStandIn = "\xEE\x80\x80\xEF\xA3\xBF";

// Whether a text is written with one more stand-in: an empty text, or one
// made only of stand-ins.
bool TakesAStandIn(std::string_view text);

// Filters the XML of a saved workbook's member, fed piece by piece, taking one
// stand-in off every text element (<t>) that holds nothing but stand-ins.
// A text's own "<" is written escaped, so the element's tags cannot be a piece
// of another text. What is held back between pieces is at most one element.
class StandInEmptier {
public:
    using Sink = std::function<void(std::string_view)>;
    explicit StandInEmptier(Sink sink)
        : m_sink(std::move(sink))
    {
    }
    void feed(std::string_view xml);
    // Sends what was held back; call once after the last piece.
    void finish();
    // How many texts lost a stand-in.
    long emptied() const { return m_emptied; }

private:
    void pass(bool last);

    Sink m_sink;
    std::string m_pending;
    long m_emptied = 0;
};

}

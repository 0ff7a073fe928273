#pragma once

#include <QPageRanges>

#include <vector>

class QPrinter;

namespace qtview {

// The sheets a print puts on paper, how many times and in which order, as
// the print dialog asks: the sheets of its page range (all of them when it
// names none), the copies that the print system does not make itself, each
// copy whole before the next (collated) or each sheet that many times in a
// row, first sheet first or last sheet first.
struct SheetChoice {
    QPageRanges ranges;
    int copies = 1;
    bool collate = true;
    bool last_first = false;

    // Sheets counted from 1.
    bool wanted(int sheet) const { return ranges.isEmpty() || ranges.contains(sheet); }
    // No sheet after this one is wanted.
    bool last_wanted(int sheet) const { return !ranges.isEmpty() && sheet >= ranges.lastPage(); }
    // How many times each sheet goes to paper in a row.
    int sheet_copies() const { return collate ? 1 : copies; }
    // How many times the whole choice goes to paper.
    int whole_copies() const { return collate ? copies : 1; }

    // The order in which the wanted sheets, laid out in `sheets` (each
    // counted from 1, in order), go to paper: each entry an index into
    // `sheets`, copies and all.
    std::vector<int> order(int sheets) const;
};

// What the printer was set to in the print dialog. A printer that makes
// copies itself (the print system's queue) is left to make them.
SheetChoice sheet_choice_of(const QPrinter& printer);

}

#include "qtview/SheetChoice.h"

#include <QPrinter>

#include <algorithm>

namespace qtview {

std::vector<int> SheetChoice::order(int sheets) const
{
    std::vector<int> once(static_cast<std::size_t>(std::max(0, sheets)));
    for (int i = 0; i < sheets; ++i)
        once[static_cast<std::size_t>(i)] = last_first ? sheets - 1 - i : i;
    std::vector<int> all;
    all.reserve(once.size() * static_cast<std::size_t>(copies));
    for (int whole = 0; whole < whole_copies(); ++whole)
        for (const int sheet : once)
            all.insert(all.end(), static_cast<std::size_t>(sheet_copies()), sheet);
    return all;
}

SheetChoice sheet_choice_of(const QPrinter& printer)
{
    SheetChoice choice;
    // The dialog offers no current page (the preview shows no sheets) and
    // no selection (the preview selects nothing): any other range is all.
    if (printer.printRange() == QPrinter::PageRange)
        choice.ranges = printer.pageRanges();
    choice.last_first = printer.pageOrder() == QPrinter::LastPageFirst;
    if (!printer.supportsMultipleCopies()) {
        choice.copies = std::max(1, printer.copyCount());
        choice.collate = printer.collateCopies();
    }
    return choice;
}

}

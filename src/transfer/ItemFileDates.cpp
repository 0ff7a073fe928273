/*
 * Settles the day and month order of an item file's dates while the run reads it, by peeking at
 * the coming line and, where that line leaves the order open, scanning on until it is decided.
 */
#include "transfer/ItemFileDates.h"

#include <string_view>

#include "platform/vb/TextFile.h"
#include "transfer/ImportSession.h"
#include "transfer/ImportValues.h"

namespace transfer {

ItemFileDates::ItemFileDates(ImportMode mode)
    : m_learning(mode == ImportMode::Items && services::ImportedDates::Learns())
{
}

void ItemFileDates::learn_next(long number, vb::TextFileReader& file, ImportSession& run)
{
    if (!m_learning)
        return;
    const std::size_t next_line = file.position();
    std::string_view line;
    if (file.read_line_bytes(line) && LearnItemLineDates(line, m_dates) && !m_dates.Decided())
        read_ahead(number, file, run);
    // Undoes both the peek and the scan, so the run still reads the line it was about to read.
    file.go_back_to(next_line);
    // Once the file was read ahead, or both orders were met, the order of
    // its dates is known for good.
    m_learning = m_learning && !m_dates.Decided();
}

void ItemFileDates::read_ahead(long number, vb::TextFileReader& file, ImportSession& run)
{
    std::string_view line;
    for (long ahead = number + 1; !m_dates.Decided() && file.read_line_bytes(line); ++ahead) {
        run.read_ahead(ahead);
        LearnItemLineDates(line, m_dates);
    }
    m_learning = false;
}

}

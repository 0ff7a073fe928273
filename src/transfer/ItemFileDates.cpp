#include "transfer/ItemFileDates.h"

#include "platform/vb/TextFile.h"
#include "transfer/ImportSession.h"
#include "transfer/ImportValues.h"

namespace transfer {

ItemFileDates::ItemFileDates(ImportMode mode)
    : m_learning(mode == ImportMode::Items && services::ImportedDates::Learns())
{
}

void ItemFileDates::learn(const std::string& line, long number, vb::TextFileReader& file, ImportSession& run)
{
    if (!m_learning)
        return;
    if (LearnItemLineDates(line, m_dates) && !m_dates.Decided())
        read_ahead(number, file, run);
    // Once the file was read ahead, or both orders were met, the order of
    // its dates is known for good.
    m_learning = !m_dates.Decided() && m_learning;
}

void ItemFileDates::read_ahead(long number, vb::TextFileReader& file, ImportSession& run)
{
    const std::size_t next_line = file.position();
    std::string line;
    for (long ahead = number + 1; !m_dates.Decided() && file.read_line(line); ++ahead) {
        run.read_ahead(ahead);
        LearnItemLineDates(line, m_dates);
    }
    file.go_back_to(next_line);
    m_learning = false;
}

}

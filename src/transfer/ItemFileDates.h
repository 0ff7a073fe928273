#pragma once

#include "services/ValueReaders.h"
#include "transfer/ImportLines.h"

namespace vb {
class TextFileReader;
}

namespace transfer {

class ImportSession;

// The order of the day and the month in the dates of an item file, learnt
// as the run reads the file, which it reads once. While no date that reads
// as two days has come, each line is learnt just before the run reads it,
// and is imported at once. At the first line holding one ("05/01/2026"
// where the region writes the day first), the rest of the file is read
// ahead, to the line after which no date changes the order or to the
// file's end, and the run goes on with that line: no such date is read
// before the order the whole file gives is known, and the lines before it
// show as they are imported.
class ItemFileDates {
public:
    // Learns nothing of a template file, nor where no date reads two ways.
    explicit ItemFileDates(ImportMode mode);

    // Takes the line the run reads next, numbered `number`, into account;
    // `file` is left where it was, and `run` told of each line read ahead.
    void learn_next(long number, vb::TextFileReader& file, ImportSession& run);

    const services::ImportedDates& dates() const { return m_dates; }

private:
    void read_ahead(long number, vb::TextFileReader& file, ImportSession& run);

    services::ImportedDates m_dates;
    bool m_learning;
};

}

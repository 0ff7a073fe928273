#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace xlsx {

// Copies the workbook file the library wrote at `from` into the file at
// `to` (which exists, and is truncated), member by member and piece by
// piece, never holding a member whole: every member must unpack whole and
// every XML member be whole (see WorkbookCheck.h); the member named
// `emptied`, when there is one, goes through a StandInEmptier and is packed
// anew, its checksum and sizes following its data. `progress` is told the
// share of `from` read so far, from 0 to 1. False when `from` is no whole
// workbook, uses what this copy does not follow (sizes after a member's
// data, zip64, other packings), or `to` cannot be written whole; in that
// last case it keeps the system's error number of the write that failed.
struct CopyOutcome {
    bool copied = false;
    int write_error = 0; // 0 when no write failed
    explicit operator bool() const { return copied; }
};
CopyOutcome CopyWorkbook(const std::string& from, const std::string& to, std::string_view emptied,
    const std::function<void(double)>& progress);

}

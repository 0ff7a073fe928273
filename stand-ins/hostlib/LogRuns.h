#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/com/HostLibrary.h"

namespace standins {

class AppendedFile;

// The lines of one piece of work as the host's log holds them: each the
// time, the user's name and the text, apart by tabs. A run written in one
// go carries one time; a write of it that was stopped leaves its first
// lines standing, whole, in order.
struct LogRun {
    std::vector<std::string> lines;
    std::string userName;
    double when {}; // the time the run carries where none of it stands
};

// Where lines written to the log at `path` from now on stand at the
// earliest (HostLibrary::logEnd), read without taking the log.
com::LogPlace log_end(const std::string& path);

// Writes what of `run` does not stand in `log` (HostLibrary::
// writeLogLinesOnce), which this program holds; answers the place after it.
com::LogPlace write_once(AppendedFile& log, const LogRun& run, const std::optional<com::LogPlace>& from);

// The place of the first line of `log` written at `when` or later, the
// log's end when there is none.
com::LogPlace place_since(const AppendedFile& log, double when);

// A date as the time a log line carries: "yyyy-mm-dd hh:mm:ss".
std::string stamp_of(double when);

}

#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/com/HostLibrary.h"

namespace standins {

class AppendedFile;

// The lines of one piece of work (com::LogWork) as the host's log holds
// them: each the time, the user's name and the text, apart by tabs, each
// field without a control character. A piece written in one go carries one
// time; a write of it that was stopped leaves its first lines standing,
// whole, in order.

// Where lines written to the log at `path` from now on stand at the
// earliest (HostLibrary::logEnd), read without taking the log.
com::LogPlace log_end(const std::string& path);

// Writes what of `works` does not stand in `log` (HostLibrary::
// writeLogWorksOnce), which this program holds, in one append; answers the
// place after the last of them.
com::LogPlace write_once(AppendedFile& log, const std::vector<com::LogWork>& works, const std::optional<com::LogPlace>& after);

// The place of the first line of `log` written at `when` or later, the
// log's end when there is none.
com::LogPlace place_since(const AppendedFile& log, double when);

// A date as the time a log line carries: "yyyy-mm-dd hh:mm:ss".
std::string stamp_of(double when);

}

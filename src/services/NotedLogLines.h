#pragma once

#include <optional>

#include "platform/vb/Error.h"

namespace services {

// An earlier build kept the log lines of an import, and the lines a log
// refused, in notes beside the equipment database (NAME.log-XXXXXX): a
// note holds a mark, a blank record, the user's name and the lines, and
// its transaction wrote the mark (dao::MarkTransaction), bound to the note
// by a digest of its name, user and lines. Where a write of its lines
// began, that build kept beside the mark (_keldor_mark_progress); a record
// anyone may edit, which no start reads any more.
//
// A note whose transaction was committed, and that is the one its mark
// was made for, becomes an entry of the outbox (LoggedChanges) with the
// time of its making, in one transaction with the removal of its mark;
// then it goes. Where its lines are looked for in the log is the first
// line written since the note was made: what a write of its lines left
// standing is found there, under whatever time it carries, and nothing
// before the note is taken for its lines. Notes of transactions never
// committed, and copies or forgeries of notes, go without a word; notes
// held by a running copy of that build stay. When the log cannot be read
// for where to look, the notes stay for a later start and the log's
// failure is answered. Then the marks no note names go. Never raises.
std::optional<vb::Error> TakeNotesOfAnEarlierBuild();

}

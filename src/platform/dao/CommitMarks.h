#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace dao {

class Database;

// A mark written inside a transaction tells whoever looks later whether that
// transaction was committed. Work whose effects outside the file follow its
// commit (lines for the host's log) notes them beside the file under a mark
// of its own: when the program is killed between the commit and those
// effects, the next start finds the note and carries them out only if the
// mark is there. Marks live in a table of the layer's own, out of sight of
// Jet SQL and of the table list.

// Writes `mark` in the transaction `db` holds open; raises as a failed
// statement of that transaction would.
void MarkTransaction(Database& db, const std::string& mark);

// Whether a committed transaction wrote `mark`.
bool IsMarked(Database& db, const std::string& mark);

// Notes how far the work a mark guards has come, in a text of the
// caller's that replaces the one noted before, committed at once in a
// transaction of its own: unlike a note in a file beside the database,
// which whoever writes in the folder may copy back or edit, it tells only
// what the work itself noted. Raises as a failed statement would; `db`
// holds no transaction open.
void NoteProgress(Database& db, const std::string& mark, const std::string& progress);

// How far the work `mark` guards has come; none before its first progress.
std::optional<std::string> ProgressOf(Database& db, const std::string& mark);

// Lets a mark go once what it guarded was done, and its progress with it.
// Gives up at once, without a word, when another connection holds the
// file: the mark is then left to RemoveMarksOtherThan.
void RemoveMark(Database& db, const std::string& mark);

// Lets go every mark but those `named` answers, with their progress: the
// marks of work that ended without letting its mark go (killed between
// removing its note and its mark, or kept out by another connection's
// transaction). `named` is
// asked once this connection holds the file for writing, so that no
// transaction commits a mark between its answer and the removal. Gives up
// at once, without a word, when another connection holds the file.
void RemoveMarksOtherThan(Database& db, const std::function<std::set<std::string>()>& named);

}

#pragma once

#include <functional>
#include <set>
#include <string>

namespace dao {

class Database;

// A mark written inside a transaction tells whoever looks later whether that
// transaction was committed. An earlier build noted the lines for the host's
// log of its imports beside the file under a mark of its own, and kept how
// far their write had come beside the mark; the next start finishes such a
// note only if its mark is there (work that follows a commit now goes
// through the outbox, dao/Outbox.h). Marks live in a table of the layer's
// own, out of sight of the table list.

// Writes `mark` in the transaction `db` holds open; raises as a failed
// statement of that transaction would.
void MarkTransaction(Database& db, const std::string& mark);

// Whether a committed transaction wrote `mark`.
bool IsMarked(Database& db, const std::string& mark);

// Lets a mark go once what it guarded was done, and the progress an
// earlier build kept beside it.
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

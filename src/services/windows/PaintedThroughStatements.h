#pragma once

#include "platform/forms/BusyPainting.h"

namespace services {

class WorkProgress;

// Long work on the program's one thread whose time goes into statements of
// the database layer (the start-up's reads of a large site, the delete of
// half its items) keeps the windows painted, as the database layer has no
// windows of its own to keep: while an object of this class lives, the
// windows repaint and follow the window system a few times a second, inside
// a statement as between statements, and the user's clicks and keys are
// dropped (forms::KeepWindowsPainted). Given a progress, each repaint renews
// it too, so that its notice says the work goes on however long one
// statement takes.
//
//   WorkProgress progress("Deleting items... please wait.", ...);
//   const PaintedThroughStatements painted(&progress);
//   db.Execute(...);
class PaintedThroughStatements {
public:
    explicit PaintedThroughStatements(WorkProgress* progress = nullptr);
    ~PaintedThroughStatements();
    PaintedThroughStatements(const PaintedThroughStatements&) = delete;
    PaintedThroughStatements& operator=(const PaintedThroughStatements&) = delete;

private:
    forms::KeepWindowsPainted m_painted;
};

}

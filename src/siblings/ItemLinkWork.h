#pragma once

#include "services/ItemLinkChanges.h"

namespace siblings {

// Does a change of the rows that name items in the siblings' files, file by
// file in a fixed order: the inventory's GTOLV.MDB, the maintenance
// add-in's gTasks.mdb and GWOC.mdb (only rows of the kind 'EQUIPMENT'), and
// the password store's GPWDFSC.MDB, whose references are found by decoding
// them. A sibling whose folder was blank is skipped. Each file's work is one
// transaction; the first file that fails stops the work and raises, and the
// files before it keep theirs.
//
// A removal takes the inventory's associations, the work orders and tasks
// (OpenWO, rTasks, WOC) and the password entries of the items. A rename
// changes the same rows, the maintenance add-in's audit and multi-item rows
// besides (the tables an older maintenance file lacks are skipped), and
// gives the password entries the encoded new identifier.
//
// Done again, the work finds nothing left to do: the rows removed are gone,
// and none names the identifier renamed away.
void ChangeItemLinks(const services::ItemLinkChange& change);

// Makes ChangeItemLinks the worker of the outbox's entries of item links;
// called once at start-up, before the start finishes what a killed run
// left.
void ConnectItemLinkWork();

}

#pragma once

#include <string>

#include "services/ItemLinkChanges.h"

namespace siblings {

// Does a change of the rows that name items in one sibling file, in the
// folder this site finds its add-in in now: the inventory's GTOLV.MDB, the
// maintenance add-in's gTasks.mdb and GWOC.mdb (only rows of the kind
// 'EQUIPMENT'), or the password store's GPWDFSC.MDB, whose references are
// found by decoding them. The work is one transaction of that file; a
// failure leaves the file as it was and raises.
//
// A removal takes the inventory's associations, the work orders and tasks
// (OpenWO, rTasks, WOC) and the password entries of the items. A rename
// changes the same rows, the maintenance add-in's audit and multi-item rows
// besides (the tables an older maintenance file lacks are skipped), and
// gives the password entries the encoded new identifier.
//
// The work looks, inside the file's transaction, at the items stored now,
// so that doing it twice, or late, changes nothing that belongs to an item:
// a removal leaves the rows of an identifier an item bears again, and a
// rename leaves them where an item bears the old identifier again.
//
// Raises LinkWorkRefused where the work can never be done at this site: the
// add-in that keeps the file is not installed, or its folder holds no such
// file. Any other failure raises as the file's statements do, and the work
// may be done later.
void ChangeItemLinks(const services::ItemLinkChange& change);

// Why the work on a sibling file can never be done at this site, in words
// for the host log.
struct LinkWorkRefused {
    long number; // as a failure of the kind would carry it: file or path not found
    std::string what;
};

// Makes the sibling links' worker the one of the outbox's entries of both
// kinds (services::kSiblingRowsOutboxKind, kItemLinksOutboxKind); called
// once at start-up, before the start finishes what a killed run left.
void ConnectItemLinkWork();

}

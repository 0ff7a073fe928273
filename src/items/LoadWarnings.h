#pragma once

#include <functional>

namespace items {

// The boxes loading an item shows about it: a manufacturer the contacts
// add-in no longer knows, an image path that fits several files.
//
// A command that rebuilds the listing loads its first item on the way to
// the item it shows in the end (the start-up, a save, a rename, a delete, a
// jump from another window): the user is told about the item shown, once,
// and never about one passed on the way. Such a command holds the warnings
// while it loads: each load's warnings replace those of the load before,
// and the command shows those left, of the item it ends on.
//
//   items::HeldLoadWarnings held;
//   listing::RefreshListing();              // loads the first item: held
//   f.List1.set_text(entry, FireEvents::Yes); // loads the item: held instead
//   held.show();                            // the box of that item, once
class HeldLoadWarnings {
public:
    HeldLoadWarnings();
    // A hold ended without show() (its command failed) drops what it held.
    ~HeldLoadWarnings();
    HeldLoadWarnings(const HeldLoadWarnings&) = delete;
    HeldLoadWarnings& operator=(const HeldLoadWarnings&) = delete;

    // Ends the hold; the outermost one shows the warnings of the item loaded
    // last. An inner hold leaves them to the outer one.
    void show();

private:
    bool m_ended = false;
};

// A load of an item begins: what was held concerned an item loaded before.
void LoadOfItemBegins();
// Shows a warning of the item being loaded, or keeps it while a command
// holds the warnings.
void WarnAboutLoadedItem(std::function<void()> box);

}

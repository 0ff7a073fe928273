#pragma once

#include "services/OptionRecords.h"

#include <cstdint>
#include <string>

namespace mainwindow {

// Everything the access rights are decided from.
struct RightsInputs {
    std::string accessLevel;    // "0" read-only, "1" regular, "2" system administrator
    bool settingsLoaded = false; // whether the last options load could read the settings
    services::AdminOptions admin;
    services::MailOptions mail;
    std::string inventoryDataPath; // blank when the inventory add-in is absent

    // The values the process holds now, as they are.
    static RightsInputs held();
    // The same, with settings that could not be read counted as every switch
    // off and e-mail disabled, whatever a failed load had read before it
    // failed.
    static RightsInputs current();
};

// A level that is none of "0", "1" and "2" gets the rights of a read-only
// account. A failed settings load keeps the level: the administrator still
// needs the administration tools to mend what failed, and the saves that
// rest on unread settings refuse by themselves.
std::string EffectiveAccessLevel(const RightsInputs& in);

// Which of the governed commands of the main window the account may use.
struct CommandRights {
    bool depreciation = false;
    bool help = false;
    bool reports = false;
    bool links = false;
    bool lastUpdateShown = false;
    bool print = false; // print and bulk print
    bool mail = false;
    bool deleteItems = false;
    bool addCopy = false;
    bool bulkCopyInventory = false;
    bool editRename = false;
    bool adminMenu = false; // enabled when true; made invisible otherwise

    bool operator==(const CommandRights&) const = default;
};

// Rights fail closed: settings that could not be read decide as every
// switch off and e-mail disabled, so only the level itself opens a command.
CommandRights DecideCommandRights(const RightsInputs& in);

// The rights step that ends every return to view mode: enables, disables or
// hides the governed commands of the main window, in the policy's order.
// The commands that act on the shown item are enabled only while an item
// is shown (ApplyItemCommandRights).
void ApplyAccountRights();

// DELETE, COPY, EDIT and RENAME as the account's rights allow while the
// detail content shows an item, disabled while it does not. Run whenever the
// content is shown or hidden; in edit mode it changes nothing.
void ApplyItemCommandRights();

// 0 hides the nine financial fields and disables their seven buttons, 1 shows
// and enables them; any other value changes nothing.
void ShowFinancialFields(std::uint8_t& mode);

}

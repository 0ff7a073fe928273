#pragma once

namespace settings {

// Loads the folders (eConfig, or the site path), the administrator's
// switches (eSecurity) and the options held in Keys into the shared
// records, shows them in the administration window, refuses every account
// below the administrator when the system is closed (ending the program),
// applies the account's rights to the main window and has the report
// options loaded. Reports its own failures (KD123, KD124); after one, the
// main window gets the rights of the account's level with every switch off.
void LoadAdminOptions();

// Rewrites eConfig as its one default row, "$APP" for both folders, in one
// transaction. Reports its own failure (KD318).
void ResetDbConfig();

}

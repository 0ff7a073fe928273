#pragma once

namespace services {

// Lets the windows' Data controls show their record source from a database
// file: the file is opened with the control's connect string and kept open
// with its rows until the control refreshes again or its window unloads.
void InstallDataControlRows();

}

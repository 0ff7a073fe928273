#pragma once

namespace reports {

// Installs what the layers below reach the stored reports through: the
// Data control's opener, the spreadsheet class, and the settings' report
// services (the editor's titles and showing, the grid's font size).
void ConnectReports();

}

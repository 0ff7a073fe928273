#pragma once

namespace alerts {

// Installs the alerts and the operating-status notice into the item save and
// delete.
void ConnectAlerts();

}

#pragma once

namespace alerts {

class frmAlerts;

// The grid of frmAlerts: its header row alone, then one row per condition.
void SetGrid(frmAlerts& f);
void LoadAlerts(frmAlerts& f);

// Opens the alert conditions over the administration window.
void ShowAlertConditions();

// Wires the handlers of frmAlerts and frmAlertNew.
void ConnectAlertWindows();

}

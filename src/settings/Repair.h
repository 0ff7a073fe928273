#pragma once

namespace settings {

class frmAdmin;

// Compacts the three own databases in the order gEInfo, qMain, gESecdf,
// each through a temporary file renamed over it, so a failure leaves that
// file as it was. The data folder is the active-database box as shown;
// qMain.mdb lies in the program folder, or in the data folder while a site
// path is in force (the box's picker is then disabled). The first failure
// ends the repair with its report (KD300); the files after it are not
// touched. Success is logged and always confirmed.
void RepairDatabases(frmAdmin& f);

}

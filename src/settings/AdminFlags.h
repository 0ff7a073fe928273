#pragma once

#include <string_view>

#include "addin/OptionRecords.h"

namespace settings {

// The sixteen rights switches: the eSecurity column that stores each, the
// administration window's box that shows and edits it, and its field. The
// order is the order of reading and of saving.
struct AdminFlag {
    std::string_view column;
    std::string_view box;
    bool addin::AdminOptions::*flag;
};

inline constexpr AdminFlag kAdminFlags[] = {
    { "SysClose", "Check1", &addin::AdminOptions::SysClose },
    { "AccPost", "Check2", &addin::AdminOptions::AccPost },
    { "ShowUPD", "Check9", &addin::AdminOptions::ShowUPD },
    { "RegAdd", "Check4", &addin::AdminOptions::RegAdd },
    { "RegEdit", "Check5", &addin::AdminOptions::RegEdit },
    { "RegTemp", "Check17", &addin::AdminOptions::RegTemp },
    { "RegDel", "Check6", &addin::AdminOptions::RegDel },
    { "PrintOK", "Check7", &addin::AdminOptions::PrintOK },
    { "IPLinks", "Check10", &addin::AdminOptions::IPLinks },
    { "ShowFin", "Check3", &addin::AdminOptions::ShowFin },
    { "MaxScreen", "Check11", &addin::AdminOptions::MaxScreen },
    { "PPBypass", "Check12", &addin::AdminOptions::PPBypass },
    { "Links", "Check13", &addin::AdminOptions::Links },
    { "CatBreak", "Check14", &addin::AdminOptions::CatBreak },
    { "CatTrans", "Check15", &addin::AdminOptions::CatTrans },
    { "RunRep", "Check16", &addin::AdminOptions::RunRep },
};

}

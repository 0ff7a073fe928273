#pragma once

#include <string_view>

#include "services/OptionRecords.h"

namespace settings {

// The sixteen rights switches: the eSecurity column that stores each, the
// administration window's box that shows and edits it, and its field. The
// order is the order of reading and of saving.
struct AdminFlag {
    std::string_view column;
    std::string_view box;
    bool services::AdminOptions::*flag;
};

inline constexpr AdminFlag kAdminFlags[] = {
    { "SysClose", "Check1", &services::AdminOptions::SysClose },
    { "AccPost", "Check2", &services::AdminOptions::AccPost },
    { "ShowUPD", "Check9", &services::AdminOptions::ShowUPD },
    { "RegAdd", "Check4", &services::AdminOptions::RegAdd },
    { "RegEdit", "Check5", &services::AdminOptions::RegEdit },
    { "RegTemp", "Check17", &services::AdminOptions::RegTemp },
    { "RegDel", "Check6", &services::AdminOptions::RegDel },
    { "PrintOK", "Check7", &services::AdminOptions::PrintOK },
    { "IPLinks", "Check10", &services::AdminOptions::IPLinks },
    { "ShowFin", "Check3", &services::AdminOptions::ShowFin },
    { "MaxScreen", "Check11", &services::AdminOptions::MaxScreen },
    { "PPBypass", "Check12", &services::AdminOptions::PPBypass },
    { "Links", "Check13", &services::AdminOptions::Links },
    { "CatBreak", "Check14", &services::AdminOptions::CatBreak },
    { "CatTrans", "Check15", &services::AdminOptions::CatTrans },
    { "RunRep", "Check16", &services::AdminOptions::RunRep },
};

}

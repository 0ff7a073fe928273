#pragma once

#include <cstdint>
#include <string>

namespace services {

// The administrator's rights switches, one per flag column of eSecurity.
struct AdminOptions {
    bool SysClose { false };
    bool AccPost { false };
    bool ShowUPD { false };
    bool RegAdd { false };
    bool RegEdit { false };
    bool RegTemp { false };
    bool RegDel { false };
    bool PrintOK { false };
    bool IPLinks { false };
    bool ShowFin { false };
    bool MaxScreen { false };
    bool PPBypass { false };
    bool Links { false };
    bool CatBreak { false };
    bool CatTrans { false };
    bool RunRep { false };
    // The header picture every printout shows: the own picture at
    // gHeaderImagePath, or the standard one.
    bool gUseOwnHeader { false };
    std::string gHeaderImagePath;
};

// General options from the Keys table; the initial values are those a
// missing row gives.
struct KeyOptions {
    bool gBypassMissingMsg { false };
    std::int32_t gMaxTreeCount { 5000 };
    bool gBypassConfirm { false };
    std::string gPrintRowColor { "#EBEBEB" };
    bool gUseConstraints { false };
    std::int32_t gStartHeight { 9360 };
    std::int32_t gStartWidth { 13875 };
    bool gAutoSizeForms { true };
};

struct DepreciationOptions {
    std::string gDepDateOption { "3" };
    std::string gDepRetireStop { "0" };
    std::string gDepMethod { "2" };
    std::string gDepShowCurrent { "2" };
    std::string gDepShowAccum { "2" };
    std::string gDepShowDep { "2" };
    // Handed over by the depreciation command; the options load leaves it.
    std::string gDepStartDate;
};

struct MailOptions {
    bool gMailDisabled { false };
    bool gMailNoSupplierList { false };
    bool gMailNoAccountList { false };
    bool gMailNoFreeAddress { false };
    bool gMailAllowRegular { true };
    bool gMailAllowReadOnly { true };
    bool gMailDefaultAccount { false };
    bool gMailDefaultFree { false };
    bool gMailDefaultHtml { false };
    bool gMailDefaultAttach { false };
};

// Whether the last options load could read the settings. Rights fail closed:
// while this is false every switch counts as off, and only the account's
// level opens a command.
struct SettingsLoadState {
    bool gSettingsLoaded { false };
};

}

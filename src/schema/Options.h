#pragma once

#include <string_view>

// The option rows the upgrade steps seed into Keys, with their seeded values.
// Only these steps create option rows; every other writer updates them, so a
// row no step seeded stays missing and its reader falls back on its default.
namespace schema::options {

struct OptionRow {
    std::string_view key;
    std::string_view val;
};

inline constexpr OptionRow kV25[] = {
    { "MISSMSG", "NO" },
    { "MAXCNT", "5000" },
};

inline constexpr OptionRow kV30[] = {
    { "PRINTBGCOL", "#EBEBEB" },
};

inline constexpr OptionRow kV35[] = {
    { "CNFBYP", "NO" },
};

inline constexpr OptionRow kV37[] = {
    { "DEPDATEOPT", "3" },
    { "DEPRETIRESTOP", "0" },
    { "DEPMETHOD", "2" },
    { "DEPSHOWCURR", "1" },
    { "DEPSHOWACCUM", "1" },
    { "DEPSHOWDEP", "1" },
    { "DISCHECKOUT", "0" },
};

inline constexpr OptionRow kV38[] = {
    { "USECONSTRAINTS", "0" },
};

inline constexpr OptionRow kV40[] = {
    { "DISABLML", "0" },
    { "DISABLEMLSUPP", "0" },
    { "DISABLEMLACCT", "0" },
    { "DISABLEMLFREE", "0" },
    { "ALLOWREGML", "1" },
    { "ALLOWROML", "1" },
    { "MLDEFACCOUNT", "0" },
    { "MLDEFFREE", "0" },
    { "MLDEFHTML", "0" },
    { "MLDEFATTACH", "0" },
};

inline constexpr OptionRow kV45[] = {
    { "_WSIZ", "13875" },
    { "_HSIZ", "9360" },
};

inline constexpr OptionRow kV50[] = {
    { "FRMAUTO", "1" },
};

}

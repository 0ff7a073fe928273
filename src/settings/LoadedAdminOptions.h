#pragma once

// What the administration window's save replaces, as the options load last
// read it: the save writes only while each is still stored so.

#include <string>
#include <vector>

#include "services/LoadedRow.h"

namespace settings {

struct LoadedAdminOptions {
    services::LoadedRow folders; // eConfig's two folders
    services::LoadedRow flags;   // eSecurity's sixteen switches
    std::string dataPath;        // the data folder the switches and keys came from
};
LoadedAdminOptions& loaded_admin_options();

// The eSecurity columns of the sixteen switches, as a list for a query.
std::string AdminFlagColumns();

// The Keys rows the window stores, by key (kept by the options load with
// every other key it reads).
const std::vector<std::string>& AdminOptionKeys();

}

#pragma once

#include <string>

namespace alerts {

// Sets gSiteId from the host's gSites row of that site name: 0 when there is
// no such row or the host's system database cannot be read; a SiteID that is
// no whole number leaves it as it was. Reports nothing.
void LoadSiteId(const std::string& siteName);

}

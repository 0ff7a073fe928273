#pragma once

#include <string>
#include <string_view>

namespace win {
class SiteSettings;
}

namespace services {

// The site's settings file lies in the program folder under this name.
inline constexpr std::string_view kSiteSettingsFile = "site.settings";
// The four-character code in front of the product name that Identify answers.
inline constexpr std::string_view kIdentifyCodeKey = "IdentifyCode";

// The settings of the site the process works for: loaded from the program
// folder on first use unless set. A file that cannot be read gives empty
// values, and every check against an empty code refuses.
const win::SiteSettings& site_settings();
void set_site_settings(const win::SiteSettings& settings);
void forget_site_settings(); // the next use loads the file again (tests)

std::string HostAccessValue();
std::string OverrideCode();
std::string CheckOutCode();
std::string DatabasePassword();
// "MS Access;PWD=" and the shared database password.
std::string ConnectString();

// A code given by a caller equals the site's code; never true for an empty
// site code, so a missing settings file opens nothing.
bool matches_code(std::string_view given, std::string_view expected);

}

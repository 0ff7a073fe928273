/*
 * Keeps one cached copy of the site's settings, loaded when first asked for, and reads every value
 * through it. Setting or forgetting the settings destroys the cached object, so a reference from
 * site_settings() must not be held across either call.
 */
#include "services/SiteSecrets.h"

#include <memory>

#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/win/SiteSettings.h"

namespace services {

namespace {

std::unique_ptr<win::SiteSettings>& current()
{
    static std::unique_ptr<win::SiteSettings> settings;
    return settings;
}

win::SiteSettings load_from_program_folder()
{
    win::SiteSettings settings;
    // The assignment happens only after a successful load, so a failure leaves the settings as
    // constructed. That result is cached as well: the file is not tried again until
    // forget_site_settings().
    vb::skip_on_error([&] {
        settings = win::SiteSettings::load(vb::join_stored_path(vb::app_path(), kSiteSettingsFile));
    });
    return settings;
}

}

const win::SiteSettings& site_settings()
{
    if (!current())
        current() = std::make_unique<win::SiteSettings>(load_from_program_folder());
    return *current();
}

void set_site_settings(const win::SiteSettings& settings)
{
    current() = std::make_unique<win::SiteSettings>(settings);
}

void forget_site_settings() { current().reset(); }

std::string HostAccessValue() { return site_settings().value(win::SiteSettings::kHostAccessValue); }
std::string OverrideCode() { return site_settings().value(win::SiteSettings::kOverrideCode); }
std::string CheckOutCode() { return site_settings().value(win::SiteSettings::kCheckOutCode); }
std::string DatabasePassword() { return site_settings().value(win::SiteSettings::kDatabasePassword); }
std::string ConnectString() { return "MS Access;PWD=" + DatabasePassword(); }

bool matches_code(std::string_view given, std::string_view expected)
{
    // The comparison is exact, case included.
    return !expected.empty() && given == expected;
}

}

#include "stand-ins/console/Site.h"

#include <random>

#include "services/HostLog.h"
#include "addin/ProductInfo.h"
#include "services/SiteSecrets.h"
#include "addin/clsMain.h"
#include "platform/dao/Database.h"
#include "platform/forms/App.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/Strings.h"
#include "platform/win/PrevInstance.h"
#include "platform/win/SiteSettings.h"
#include "schema/DataFiles.h"
#include "schema/DatabaseBuilders.h"
#include "stand-ins/addins/SiblingClasses.h"
#include "stand-ins/console/ContextFile.h"
#include "stand-ins/console/SiteLogo.h"
#include "stand-ins/hostlib/HostDatabases.h"
#include "stand-ins/hostlib/clsMivo.h"

namespace console {

namespace {

namespace fs = std::filesystem;

constexpr int kSiteId = 1;
constexpr const char* kAdministrator = "Site Administrator";
constexpr const char* kAdministratorMail = "admin@localhost";

std::string random_code(std::size_t length)
{
    constexpr std::string_view alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::random_device source;
    // Both bounds are included, so with 32 characters the index runs from 0 to 31. The alphabet
    // leaves out I, O, 0 and 1, which are easily mistaken for one another.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string code;
    for (std::size_t i = 0; i < length; ++i)
        code += alphabet[pick(source)];
    return code;
}

// The last part of the root in capitals: /srv/plant gives PLANT. A root written with a slash at
// its end has no last part and gives DEFAULT.
std::string site_name(const SiteLayout& site)
{
    const std::string name = site.root.filename().string();
    return vb::UCase(name.empty() ? "DEFAULT" : name);
}

// Settings already saved are used again, so a set-up repeated after a break keeps the password its
// databases were made with. For that, new ones are saved before create_site makes any database.
win::SiteSettings settings_of(const SiteLayout& site)
{
    if (fs::exists(site.settings_file()))
        return win::SiteSettings::load(site.settings_file().string());
    auto settings = win::SiteSettings::new_site();
    settings.set(services::kIdentifyCodeKey, random_code(4));
    settings.save(site.settings_file().string());
    return settings;
}

void create_folders(const SiteLayout& site)
{
    for (const auto& folder : { site.program(), site.data(), site.backup(), site.log(), site.reminders(),
             site.mail(), site.host(), site.company() })
        fs::create_directories(folder);
    for (const auto sibling : standins::kSiblings)
        fs::create_directories(site.sibling_data(sibling));
}

void create_host_files(const SiteLayout& site)
{
    if (!fs::exists(site.host() / "g_sdat.mdb"))
        standins::create_system_database(site.host().string(), "3", kSiteId, site_name(site));
    if (!fs::exists(site.host() / "g_udat.mdb"))
        standins::create_user_database(site.host().string(), 1, kAdministrator, kAdministratorMail, kSiteId);
    if (!fs::exists(site.company() / standins::kCompanyFile)) {
        // Whole, as another copy starting on the new site may read it meanwhile.
        vb::ReplacingFile file((site.company() / standins::kCompanyFile).string());
        file.write("Name=" + site_name(site) + "\nAddress1=\nAddress2=\nCity=\nState=\nZip=\nTelephone=\nFax=\n"
            + "WebSite=\nAdminName=" + kAdministrator + "\nAdminTelephone=\nSupportNumber=\n"
            + "SupportEMail=" + kAdministratorMail + "\n");
        file.commit();
    }
}

void create_own_files(const SiteLayout& site, const win::SiteSettings& settings)
{
    // Has to be found out before CreateSiteDatabases, after which the file is there in either
    // case.
    const bool new_config = !fs::exists(site.program() / "qMain.mdb");
    schema::CreateSiteDatabases({ site.data().string(), site.program().string(),
        settings.value(win::SiteSettings::kDatabasePassword) });
    // Only a configuration made just now gets this site's folders; one that was there keeps what
    // it holds. The UPDATE has no WHERE and so sets all rows of eConfig.
    if (new_config) {
        auto db = dao::OpenDatabase((site.program() / "qMain.mdb").string());
        db.Execute("UPDATE eConfig SET ActiveDB = ?, BackupDB = ?", dao::dbFailOnError,
            { site.data().string(), site.backup().string() });
        db.Close();
    }
    if (!fs::exists(site.program() / "keldor-logo.bmp"))
        write_logo((site.program() / "keldor-logo.bmp").string());
}

// Fields not set here, such as gPathItem1, are saved with an empty value. The user and system
// databases share the host folder, where create_host_files puts both.
void create_context(const SiteLayout& site)
{
    ContextFile context;
    context.set("gReminderPath", site.reminders().string());
    context.set("gMailPath", site.mail().string());
    context.set("gLogPath", site.log().string());
    context.set("gUserDbPath", site.host().string());
    context.set("gSystemDbPath", site.host().string());
    context.set("gCompanyInfoPath", site.company().string());
    context.set("gUserAccount", "ADMIN");
    context.set("gUserName", kAdministrator);
    context.set("gUserTitle", "Administrator");
    context.set("gUserClass", "ADMINISTRATOR");
    context.set("gAccessLevel", "2");
    // In the yyyy-mm-dd shape that ContextFile converts to a date; another shape would be handed
    // over as text.
    context.set("gUserItem15", "2018-11-08");
    context.set("gUserEMail", kAdministratorMail);
    context.set("gAllowMultiInstance", "1");
    context.set("gRemindersDisabled", "0");
    context.set("gReadOnlyMayRemind", "0");
    context.set("gCalendarMode", "0");
    context.set("gReminderDays", "7");
    context.set("gDateFormat", agreeing_date_format());
    context.set("gSiteName", site_name(site));
    context.save(site.context_file().string());
}

// The program's files (its pictures, its help documents) lie beside the
// executable; the windows load them from the site's program folder. The
// print templates and the header picture go into the program folder itself,
// where a site may put its own: one changed there after the program's is
// kept.
void install_program_files(const SiteLayout& site, const char* folder, bool into_program_folder = false)
{
    std::error_code error;
    // /proc/self/exe is Linux's link to the running executable. If it cannot be read, source is no
    // more than the relative folder name, which is why error is tested before the folder.
    const fs::path source = fs::read_symlink("/proc/self/exe", error).parent_path() / folder;
    if (error || !fs::is_directory(source))
        return; // a program without files of its own (the tests)
    const fs::path target = into_program_folder ? site.program() : site.program() / folder;
    install_files(source, target, into_program_folder ? vb::CopyWhen::NewerAndDiffers : vb::CopyWhen::Differs);
}

}

// Takes the files directly in source, not those in subfolders, and leaves files that exist only in
// target. The answer adds up what refresh_copy returns.
int install_files(const fs::path& source, const fs::path& target, vb::CopyWhen when)
{
    fs::create_directories(target);
    int written = 0;
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.is_regular_file())
            written += vb::refresh_copy(entry.path().string(), (target / entry.path().filename()).string(), when);
    return written;
}

fs::path default_site_root()
{
    return fs::path(vb::user_data_folder()) / "default";
}

// create_site writes the context file last, so it marks a finished set-up: if an earlier step
// fails, the next start goes through create_site again.
bool site_exists(const SiteLayout& site) { return fs::exists(site.context_file()); }

// Only the first letter of the regional format decides; its separators are not taken over.
// M/d/yyyy gives MM/dd/yyyy, yyyy/MM/dd gives YYYY-MM-DD, and dd.MM.yyyy or an empty format gives
// DD/MM/YYYY.
std::string agreeing_date_format()
{
    const std::string order = vb::UCase(vb::Trim(vb::regional_short_date_format()));
    if (!order.empty() && order[0] == 'M')
        return "MM/dd/yyyy";
    // The start-up compares the first character case counting and wants a
    // capital D or Y; the date pictures read D and Y in either case.
    if (!order.empty() && order[0] == 'Y')
        return "YYYY-MM-DD";
    return "DD/MM/YYYY";
}

void create_site(const SiteLayout& site)
{
    create_folders(site);
    const auto settings = settings_of(site);
    create_host_files(site);
    create_own_files(site, settings);
    for (const auto sibling : standins::kSiblings)
        standins::create_sibling_files(sibling, site.sibling_data(sibling).string());
    create_context(site);
}

void open_site(const SiteLayout& site)
{
    const std::string program = site.program().string();
    vb::set_app_path(program);
    forms::app().path = program;
    install_program_files(site, "pictures");
    install_program_files(site, "helpkd");
    install_program_files(site, "printing", true);
    forms::app().exe_name = "keldor";
    addin::apply_version_info();

    const auto settings = win::SiteSettings::load(site.settings_file().string());
    services::set_site_settings(settings);
    forms::app().prev_instance = win::claim_instance((site.program() / "keldor.lock").string());

    // The same access value goes to the host library and, below, to the siblings, whose SendMail
    // accepts no other.
    standins::register_host_library(settings.value(win::SiteSettings::kHostAccessValue));
    for (const auto sibling : standins::kSiblings) {
        if (!fs::is_directory(site.sibling(sibling)))
            continue; // not installed at this site: its class stays unregistered
        // The values follow the order of SiblingConfig's fields. All five are texts, so two
        // swapped ones would still compile.
        standins::register_sibling(sibling,
            { site.sibling_data(sibling).string(), site.sibling(sibling).string(),
                settings.value(win::SiteSettings::kOverrideCode), settings.value(win::SiteSettings::kCheckOutCode),
                settings.value(win::SiteSettings::kHostAccessValue) });
    }
    // run_on_site creates the add-in's class by name right after open_site, so it has to be
    // registered by then.
    addin::register_clsMain();
    services::install_failure_report_sink();
}

}

#include "settings/DisplaySettings.h"

#include "settings/AdminToolWindows.h"
#include "settings/ReportServices.h"

#include "services/SharedState.h"
#include "listing/ListingServices.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "services/Databases.h"
#include "settings/ValueRules.h"

namespace settings {

namespace {

const vb::FailureReport kRetrievalError { "KD168", "Retrieval Error", "Could not retrieve data from database." };

constexpr const char* kWhite = "16777215";

struct ColourColumn {
    const char* column;
    std::string DisplaySettings::*field;
    int preview; // the defaults window's PictureN
};

// In the order they are read.
constexpr ColourColumn kColourColumns[] = {
    { "OutBG", &DisplaySettings::gOutBackColor, 5 },
    { "OutBG2", &DisplaySettings::gOutFixedBackColor, 7 },
    { "OutFG", &DisplaySettings::gOutForeColor, 6 },
    { "OutFG2", &DisplaySettings::gOutFixedForeColor, 8 },
    { "RepBG", &DisplaySettings::gOutGridBackColor, 9 },
};

void read_colours(const dao::Recordset& rs, DisplaySettings& d)
{
    for (const ColourColumn& c : kColourColumns) {
        const vb::Variant stored = rs[c.column];
        const std::string text = rules::blank(stored) ? kWhite : rules::text(stored);
        // A colour that is no number fails the block, as painting it would.
        const auto colour = static_cast<forms::Color>(vb::CLng(vb::Variant(text)));
        if (const auto& paint = admin_tool_windows().SetColourPreview)
            paint(c.preview, colour);
        d.*c.field = text;
    }
}

void read_font_size(const dao::Recordset& rs, DisplaySettings& d)
{
    const vb::Variant stored = rs["OutFont"];
    const std::string text = rules::blank(stored) ? "8" : rules::text(stored);
    const auto points = static_cast<float>(vb::CDbl(vb::Variant(text)));
    if (report_services().SetReportGridFontSize)
        report_services().SetReportGridFontSize(points);
    d.gOutFontSize = text;
}

// Whether a read applies the start-up lock to the main window: only the
// start-up does; later the lock box is the user's.
enum class MainWindowLock { Set, Kept };

// Only a text of exactly "0" (or a blank one) leaves the details unlocked.
void read_start_lock(const dao::Recordset& rs, DisplaySettings& d, MainWindowLock lock)
{
    const vb::Variant stored = rs["StartLock"];
    const bool unlocked = rules::blank(stored) || vb::text_of(stored) == "0";
    if (lock == MainWindowLock::Set)
        mainwindow::main_window().Check1.set_value(unlocked ? forms::vbUnchecked : forms::vbChecked,
            forms::FireEvents::Yes);
    d.gStartLock = unlocked ? std::string("0") : std::string("1");
}

void read_row(vb::Attempt& attempt, DisplaySettings& d, services::LoadedRow& loaded, MainWindowLock lock)
{
    dao::Database db = services::OpenSettingsDb(attempt);
    dao::Transaction one_read(db);
    loaded = services::LoadedRow::ReadTable(db, "eSecurity", DisplaySettingColumns());
    dao::Recordset rs = db.OpenRecordset("Select * from eSecurity");
    read_colours(rs, d);
    read_font_size(rs, d);
    const vb::Variant width = rs["OutCellWidth"];
    d.gOutCellWidth = rules::blank(width) ? "2500" : rules::text(width);
    read_start_lock(rs, d, lock);
    d.gStartupCategory = vb::UCase(rules::text(rs["StartupCat"]));
    d.gStartupBuilding = vb::UCase(rules::text(rs["StartupBldg"]));
}

// Setting a filter's text selects its equal entry; a value that is no longer
// in the list is refused and the filter keeps its leading entry.
void preselect_filters(const DisplaySettings& d)
{
    auto& f = mainwindow::main_window();
    vb::skip_on_error([&] {
        f.Combo1.set_text(StartupFilterEntry(d.gStartupCategory, "ALL CATEGORIES"), forms::FireEvents::Yes);
    });
    vb::skip_on_error([&] {
        f.Combo21.set_text(StartupFilterEntry(d.gStartupBuilding, "ALL BUILDINGS"), forms::FireEvents::Yes);
    });
}

}

DisplaySettings& display_settings()
{
    static DisplaySettings settings;
    return settings;
}

services::LoadedRow& loaded_display_settings()
{
    static services::LoadedRow loaded;
    return loaded;
}

const std::string& DisplaySettingColumns()
{
    static const std::string columns
        = "OutFont, OutCellWidth, OutBG, OutFG, OutBG2, OutFG2, RepBG, StartLock, StartupCat, StartupBldg";
    return columns;
}

std::string StartupFilterEntry(const std::string& value, const std::string& allEntryName)
{
    if (vb::Trim(value) == allEntryName)
        return " " + value;
    return value;
}

namespace {

bool read_display_settings(MainWindowLock lock)
{
    DisplaySettings& d = display_settings();
    services::LoadedRow loaded;
    const bool read
        = vb::RetryLoop(kRetrievalError, [&](vb::Attempt& attempt) { read_row(attempt, d, loaded, lock); });
    loaded_display_settings() = read ? loaded : services::LoadedRow {};
    // The listing's "Reset All Filters" goes back to the start-up filters.
    listing::display_settings().gStartupCategory = d.gStartupCategory;
    listing::display_settings().gStartupBuilding = d.gStartupBuilding;
    return read;
}

}

void LoadDisplaySettings()
{
    if (read_display_settings(MainWindowLock::Set))
        preselect_filters(display_settings());
}

void ReloadDisplaySettingsIfNotLoaded()
{
    if (!loaded_display_settings().loaded())
        read_display_settings(MainWindowLock::Kept);
}

}

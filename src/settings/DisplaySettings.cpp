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

#include <iterator>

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

// The values read, and what showing them does to the windows: the previews
// and the report grid's font are painted, and the main window's lock set,
// only once the read has ended, since a window loaded to be painted may
// report a failure of its own and the user must not answer it while the
// settings file is held.
struct ReadSettings {
    forms::Color colours[std::size(kColourColumns)] {};
    float font_points = 8;
    bool unlocked = true;
};

void read_colours(const dao::Recordset& rs, DisplaySettings& d, ReadSettings& read)
{
    for (std::size_t i = 0; i < std::size(kColourColumns); ++i) {
        const ColourColumn& c = kColourColumns[i];
        const vb::Variant stored = rs[c.column];
        const std::string text = rules::blank(stored) ? kWhite : rules::text(stored);
        // A colour that is no number fails the block, as painting it would.
        read.colours[i] = static_cast<forms::Color>(vb::CLng(vb::Variant(text)));
        d.*c.field = text;
    }
}

void read_font_size(const dao::Recordset& rs, DisplaySettings& d, ReadSettings& read)
{
    const vb::Variant stored = rs["OutFont"];
    const std::string text = rules::blank(stored) ? "8" : rules::text(stored);
    read.font_points = static_cast<float>(vb::CDbl(vb::Variant(text)));
    d.gOutFontSize = text;
}

// Whether a read applies the start-up lock to the main window: only the
// start-up does; later the lock box is the user's.
enum class MainWindowLock { Set, Kept };

// Only a text of exactly "0" (or a blank one) leaves the details unlocked.
void read_start_lock(const dao::Recordset& rs, DisplaySettings& d, ReadSettings& read)
{
    const vb::Variant stored = rs["StartLock"];
    read.unlocked = rules::blank(stored) || vb::text_of(stored) == "0";
    d.gStartLock = read.unlocked ? std::string("0") : std::string("1");
}

void show_read_settings(const ReadSettings& read, MainWindowLock lock)
{
    if (const auto& paint = admin_tool_windows().SetColourPreview)
        for (std::size_t i = 0; i < std::size(kColourColumns); ++i)
            paint(kColourColumns[i].preview, read.colours[i]);
    if (report_services().SetReportGridFontSize)
        report_services().SetReportGridFontSize(read.font_points);
    if (lock == MainWindowLock::Set)
        mainwindow::main_window().Check1.set_value(read.unlocked ? forms::vbUnchecked : forms::vbChecked,
            forms::FireEvents::Yes);
}

void read_row(vb::Attempt& attempt, DisplaySettings& d, services::LoadedRow& loaded, MainWindowLock lock)
{
    dao::Database db = services::OpenSettingsDb(attempt);
    ReadSettings read;
    {
        dao::ReadTransaction one_read(db);
        loaded = services::LoadedRow::ReadTable(db, "eSecurity", DisplaySettingColumns());
        dao::Recordset rs = db.OpenRecordset("Select * from eSecurity");
        read_colours(rs, d, read);
        read_font_size(rs, d, read);
        const vb::Variant width = rs["OutCellWidth"];
        d.gOutCellWidth = rules::blank(width) ? "2500" : rules::text(width);
        read_start_lock(rs, d, read);
        d.gStartupCategory = vb::UCase(rules::text(rs["StartupCat"]));
        d.gStartupBuilding = vb::UCase(rules::text(rs["StartupBldg"]));
        rs.Close();
        one_read.commit();
    }
    show_read_settings(read, lock);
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

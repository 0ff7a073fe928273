#pragma once

#include <string>

#include "services/LoadedRow.h"

namespace settings {

// The report grid's look, the start-up filters and the start-up lock of the
// item details, from the one eSecurity row. All texts, as stored (trimmed).
struct DisplaySettings {
    std::string gOutBackColor;      // decimal colour numbers
    std::string gOutFixedBackColor;
    std::string gOutForeColor;
    std::string gOutFixedForeColor;
    std::string gOutGridBackColor;
    std::string gOutFontSize;       // points
    std::string gOutCellWidth;      // twips
    std::string gStartLock;         // "0" or "1"
    std::string gStartupCategory;   // upper-cased; "ALL CATEGORIES" for the leading entry
    std::string gStartupBuilding;   // upper-cased; "ALL BUILDINGS" for the leading entry
};

// Empty until the start-up loads it; the defaults window writes it when it saves.
DisplaySettings& display_settings();

// The eSecurity values the defaults window saves, as the load or that save
// last read them: its save writes only while they are still stored so.
services::LoadedRow& loaded_display_settings();

// Those columns, as a list for a query.
const std::string& DisplaySettingColumns();

// Loads the record and applies it: the report grid's font size, the defaults
// window's colour previews, the main window's lock box and its category and
// building filters. Reports its failure (KD168) and returns nothing.
void LoadDisplaySettings();

// For the defaults window, which shows and saves the record: reads it
// again when the start-up could not, and applies what the start-up applies
// but the main window's lock box and filters, which are the user's by now.
// Reports its failure (KD168).
void ReloadDisplaySettingsIfNotLoaded();

// The filter entry a stored start-up value selects: the leading entry
// (" ALL CATEGORIES", " ALL BUILDINGS") for its name, else the value itself.
std::string StartupFilterEntry(const std::string& value, const std::string& allEntryName);

}

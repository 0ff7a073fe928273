#pragma once

#include <array>
#include <string>

#include "services/LoadedRow.h"
#include "templates/frmTemplate.h"

namespace templates {

// The titles and the item's values as the window last loaded them, read in
// the same attempt as the boxes show them: a save writes only over these.
struct LoadedTemplateFields {
    services::LoadedRow titles; // the template's rows
    services::LoadedRow values; // the item's rows
    std::array<std::string, kTemplateRows> shownValues {}; // what the value boxes showed, by row
};
LoadedTemplateFields& loaded_template_fields();

// Fills the template window's 13 titles from the template named (matched
// without regard to case) and its 13 values from the stored values of the
// main window's item, whatever template they were stored under. Loads the
// window when needed and does not show it. A template without titles shows
// "(undefined)" in every title box. The value boxes are emptied first, so
// the window never shows a typed value as if it were stored. After the last
// failed try it reports KD163 and leaves the boxes as they were, with
// nothing kept as loaded. Tells whether the item itself is stored, read in
// the same attempt: an item being added is not yet, a shown one that another
// copy deleted is no longer.
enum class TemplateItem { Stored, NotStored, Unread };

// The identifier the template's values of the main window's item are
// stored under: an item being added, its identifier as it will be stored
// (typed, trimmed and upper-cased); a loaded item, its identifier exactly
// as stored, so that of two items stored alike but for letter case ('abc',
// 'ABC') each has its own values.
std::string TemplateItemId();

TemplateItem LoadTemplateFields(const std::string& templateName);

}

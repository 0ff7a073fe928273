/*
 * Supplies the looks and contents of two dialogs that show report variables and database fields.
 * The constructors set the window design and wire the handlers, while pictures and list rows are
 * put in when the load event fires. The field rows start in a constant table, ReportFieldEntries
 * turns them into tabbed lines, and the fields window adds those lines to its list box. The tab
 * count depends on the screen scale, which is passed in as a number so that the formatting itself
 * needs no window.
 */
#include "reports/ReportAids.h"

#include "platform/forms/Screen.h"
#include "platform/vb/Error.h"

namespace reports {

namespace {

using vb::skip_on_error;

// One row of the field list. ReportFieldEntries joins its parts as "[table] - field (type)", then
// the tabs, then the description; the rows appear in the window in table order.
struct FieldEntry {
    const char* table;
    const char* field;
    // Written between parentheses. A value ending in ") " brings its own closing parenthesis and
    // blank, which the formatter takes off and puts back.
    const char* type;
    // Tab characters between the closing parenthesis and the description at each scale other than
    // 12 twips per pixel. The count is set by hand for each row, so a longer table or field name
    // may need a different one.
    int tabs;
    int large_font_tabs; // at exactly 12 twips per pixel
    const char* description;
};

// clang-format off
constexpr FieldEntry kFields[] = {
    { "building", "Building", "T50", 3, 3, "Building" },
    { "class", "Class", "T50", 3, 3, "Class" },
    { "costcenters", "Account", "T40", 2, 3, "Cost center account" },
    { "country", "Country", "T50", 3, 3, "Country" },
    { "curr", "CurrType", "T50", 3, 3, "Currency type" },
    { "defaults", "dClass", "T50) ", 3, 3, "Default Class" },
    { "defaults", "dOpSt", "T50", 3, 3, "Default Operating Status" },
    { "defaults", "dBld", "T50", 3, 3, "Default Building" },
    { "defaults", "dFlr", "T50", 3, 3, "Default Floor" },
    { "defaults", "dLine", "T50", 3, 3, "Default Line" },
    { "defaults", "dState", "T50", 3, 3, "Default State/Province" },
    { "defaults", "dCty", "T50", 3, 3, "Default City" },
    { "defaults", "dDUOM", "T15", 3, 3, "Default Dimension UOM" },
    { "defaults", "dWUOM", "T15", 3, 3, "Default Weight UOM" },
    { "defaults", "dCst", "T40", 3, 3, "Default Cost Center" },
    { "defaults", "dCurr", "T50", 3, 3, "Default Currency" },
    { "defaults", "dDepPer", "T50", 3, 3, "Default Depreciation Percentage" },
    { "defaults", "dDepFreq", "T20", 3, 3, "Default Depreciation Frequency" },
    { "dep", "Period", "T20", 4, 4, "Depreciation period" },
    { "eattach", "eID", "T25", 3, 3, "Attachment ID" },
    { "eattach", "AttachName", "T50", 3, 3, "Attachment name" },
    { "eattach", "AttachPath", "M", 3, 3, "Attachment title" },
    { "eattach", "AttachPic", "T1", 3, 3, "Attachment picture" },
    { "equip", "e_ID", "T25", 4, 4, "Equipment ID" },
    { "equip", "e_Desc", "T50", 3, 3, "Description" },
    { "equip", "e_Model", "T50", 3, 3, "Model number" },
    { "equip", "e_Serial", "T50", 3, 3, "Serial number" },
    { "equip", "e_Cat", "T50", 3, 3, "Category (Class)" },
    { "equip", "e_Status", "T50", 3, 3, "Operating Status" },
    { "equip", "e_Asset", "T30", 3, 3, "Asset number" },
    { "equip", "e_CostCenter", "T40", 3, 3, "Cost center" },
    { "equip", "e_Purchased", "T15", 3, 3, "Purchase date" },
    { "equip", "e_Warranty", "T15", 3, 3, "Warranty expiration date" },
    { "equip", "e_DateInstalled", "T15", 2, 2, "Installation date" },
    { "equip", "e_DateRetired", "T15", 3, 3, "Retired date" },
    { "equip", "e_Purchase", "T30", 3, 3, "Purchase price" },
    { "equip", "e_DepPercent", "T4", 3, 3, "Depreciation percentage" },
    { "equip", "e_DepPer", "T20", 3, 3, "Depreciation per unit" },
    { "equip", "e_Curr", "T50", 3, 3, "Currency" },
    { "equip", "e_Electrical", "T50", 3, 3, "Electrical requirements" },
    { "equip", "e_Vacuum", "T50", 3, 3, "Vacuum requirements" },
    { "equip", "e_Air", "T50", 3, 3, "Air requirements" },
    { "equip", "e_Water", "T50", 3, 3, "Water requirements" },
    { "equip", "e_Width", "T15", 3, 3, "Width" },
    { "equip", "e_WidthUnit", "T15", 3, 3, "Width unit" },
    { "equip", "e_Height", "T15", 3, 3, "Height" },
    { "equip", "e_HeightUnit", "T15", 3, 3, "Height unit" },
    { "equip", "e_Depth", "T15", 3, 3, "Depth" },
    { "equip", "e_DepthUnit", "T15", 3, 3, "Depth unit" },
    { "equip", "e_Weight", "T15", 3, 3, "Weight" },
    { "equip", "e_WeightUnit", "T15", 3, 3, "Weight unit" },
    { "equip", "e_FacNotes", "M", 3, 3, "Moving instructions / special precautions" },
    { "equip", "e_Bldg", "T50", 3, 3, "Building" },
    { "equip", "e_Floor", "T50", 3, 3, "Floor" },
    { "equip", "e_Line", "T50", 3, 3, "Line" },
    { "equip", "e_Location", "T50", 3, 3, "Location" },
    { "equip", "e_BldAddress", "T50", 3, 3, "Address of building" },
    { "equip", "e_BldCity", "T50", 3, 3, "City of building" },
    { "equip", "e_BldState", "T50", 3, 3, "State / Province of building" },
    { "equip", "e_BldZip", "T30", 3, 3, "Zip / Postal code of building" },
    { "equip", "e_BldCountry", "T50", 3, 3, "Country of building" },
    { "equip", "Notes", "M", 4, 4, "Notes" },
    { "equip", "ParentItem", "T25", 3, 3, "Parent item" },
    { "equip", "eManufacturer", "T80", 2, 3, "Manufacturer" },
    { "equip", "eTemplate", "T25", 3, 3, "Assigned template name" },
    { "equip", "Image", "M", 4, 4, "Image path" },
    { "equip", "Last_Updated", "T30", 3, 3, "Last updated on" },
    { "equip", "Updated_By", "T30", 3, 3, "Last updated by" },
    { "etemplate", "etName", "T25", 3, 3, "Template name" },
    { "floor", "Floor", "T50", 4, 4, "Floor" },
    { "line", "Line", "T50", 4, 4, "Line" },
    { "opstatus", "Op_Status", "T50", 3, 3, "Operating status" },
    { "state", "State", "T50", 3, 4, "State" },
    { "templatevalue", "uTemplate", "T25", 2, 2, "Template name" },
    { "templatevalue", "eID", "T25", 3, 3, "Template ID" },
    { "templatevalue", "FieldNum", "T2", 2, 2, "Field number" },
    { "templatevalue", "FieldValue", "T60", 2, 2, "Field value" },
    { "units", "Unit", "T15", 4, 4, "Unit" },
    { "utemplate", "uTemplate", "T25", 3, 3, "Template name" },
    { "utemplate", "FieldNum", "T2", 3, 3, "Field number" },
    { "utemplate", "FieldTitle", "T30", 3, 3, "Field title" },
};
// clang-format on

void load_variables_window(frmRepVar& f)
{
    // Picture1 and Text1 are not filled here: ShowReportVariables sets both on the window before
    // it shows it.
    design::fill_band(f.Shape1);
    // The guard covers this one step, so a picture that cannot be set leaves the rest of the load
    // to go on.
    skip_on_error([&] { f.picFade.set_picture(design::MainFade()); });
    design::load_pictures({ { f.Picture4, "reports-variables-title.png" }, { f.Command5, "reports-close.png" } });
    // Large fonts move the title picture away from its design position. At the design width of
    // 6135 its left becomes 6135 - 1990 = 4145 instead of 3900, and its top 380 instead of 330.
    if (design::LargeFonts()) {
        skip_on_error([&] { f.Picture4.set_left(f.width() - 1990); });
        skip_on_error([&] { f.Picture4.set_top(380); });
    }
}

// Runs from the load event, so the pictures and the list are made afresh each time the window
// loads. Most steps are guarded one by one, so that a missing picture does not cost the user the
// field list.
void load_fields_window(frmSchema& f)
{
    design::fill_band(f.Shape1);
    // Picture1 is the box that contains List1; it gets the same fade picture as the strip Picture5
    // under the heading band.
    skip_on_error([&] { f.Picture1.set_picture(design::MainFade()); });
    skip_on_error([&] { f.Picture5.set_picture(design::MainFade()); });
    skip_on_error([&] { f.Picture3.set_picture(design::MainLogo()); });
    design::load_pictures({ { f.Picture4, "reports-fields-title.png" }, { f.Command2, "reports-close.png" } });
    // At the design width of 7350 the title picture's left becomes 7350 - 1960 = 5390 instead of
    // 5100, and its top 365 instead of 330.
    if (design::LargeFonts()) {
        skip_on_error([&] { f.Picture4.set_top(365); });
        skip_on_error([&] { f.Picture4.set_left(f.width() - 1960); });
    }
    // Emptied first, so rows already in the list are not shown twice.
    skip_on_error([&] { f.List1.clear(); });
    for (const std::string& entry : ReportFieldEntries(forms::screen().twips_per_pixel_x()))
        skip_on_error([&] { f.List1.add_item(entry); });
    // Comes after the fill, because index 0 needs a row to point at.
    skip_on_error([&] { f.List1.set_list_index(0, forms::FireEvents::Yes); });
}

}

// Formats the whole table for one screen scale and touches no window. The first row gives
// "[building] - Building (T50)", three tabs and "Building".
std::vector<std::string> ReportFieldEntries(int twipsPerPixel)
{
    // With 1440 twips to the inch, 12 twips per pixel means 120 pixels per inch. The test is for
    // equality: 15 (96 pixels per inch) uses the ordinary tab counts, and so does 10.
    const bool largeFonts = twipsPerPixel == 12;
    std::vector<std::string> entries;
    entries.reserve(std::size(kFields));
    for (const FieldEntry& e : kFields) {
        std::string type = e.type;
        // One entry carries a blank after its parenthesis; it is written
        // into its type so the table keeps one shape.
        const bool trailingBlank = type.ends_with(") ");
        // For the dClass row, "T50) " is cut to "T50", the next line closes the parenthesis as for
        // other rows, and the blank is then put back, so the text reads "(T50) " before its tabs.
        if (trailingBlank)
            type.resize(type.size() - 2);
        std::string line = std::string("[") + e.table + "] - " + e.field + " (" + type + ")";
        if (trailingBlank)
            line += ' ';
        // The costcenters row, for example, gets three tabs at 12 twips per pixel and two at other
        // scales. The count is cast to an unsigned type, so the table must not hold a negative
        // one.
        line.append(static_cast<std::size_t>(largeFonts ? e.large_font_tabs : e.tabs), '\t');
        entries.push_back(line + e.description);
    }
    return entries;
}

// The window has no control box, so Command5 is its way out; it is also the cancel button, which
// ties Esc to the same handler.
frmRepVar::frmRepVar()
    : Form({ .name = "frmRepVar", .caption = "Report Variables", .width = 6135, .height = 6225,
          .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = design::kCentreOwner })
{
    // Wired in the constructor, so the handler is in place before the window can load.
    on_load = [this] { load_variables_window(*this); };
    Command5.on_click = [this] { skip_on_error([this] { unload(); }); };
}

// Set up like frmRepVar, but here the closing button is Command2, and the load handler also fills
// the list.
frmSchema::frmSchema()
    : Form({ .name = "frmSchema", .caption = "Report Fields", .width = 7350, .height = 6660,
          .border_style = forms::vbFixedDialog, .control_box = false, .show_in_taskbar = false,
          .back_color = design::kGrey, .start_up_position = design::kCentreOwner })
{
    on_load = [this] { load_fields_window(*this); };
    Command2.on_click = [this] { skip_on_error([this] { unload(); }); };
}

}

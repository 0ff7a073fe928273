/*
 * Keeps the table of placeholder tags with their meanings and turns it into legend text for a list
 * box. The table feeds ReplacementTagLegend, which formats one line per entry, and
 * LoadReplacementTags puts those lines into List1 of frmReports. Order is kept all the way, so
 * moving a row in the table moves it in the window. A new tag needs a row here and nothing else
 * for the legend to show it.
 */
#include "reports/ReplacementTags.h"

#include "reports/frmReports.h"

#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

namespace reports {

// The table is a function-local static: it is built on the first call, and later calls return the
// same object. The reference stays valid until the program ends, so callers may hold on to it
// without copying.
const std::vector<ReplacementTag>& ReplacementTags()
{
    // Backslashes are escaped in the first literal: at run time that tag reads four slashes, USER
    // and four backslashes. The other tags run from _F01! to _F98! with two digits each. The
    // template fields come in pairs, field n having its name at 69 + 2n and its value at 70 + 2n,
    // so field 3 uses _F75! and _F76!.
    static const std::vector<ReplacementTag> tags {
        { "////USER\\\\\\\\", "User Name" },
        { "_F01!", "Equipment ID" },
        { "_F02!", "Description" },
        { "_F03!", "Model Number" },
        { "_F04!", "Serial Number" },
        { "_F05!", "Category" },
        { "_F06!", "Operating Status" },
        { "_F07!", "Asset Number" },
        { "_F08!", "Cost Center" },
        { "_F09!", "Date Purchased" },
        { "_F10!", "Warranty Expiration Date" },
        { "_F11!", "Date Installed" },
        { "_F12!", "Date Retired" },
        { "_F13!", "Purchase Price" },
        { "_F14!", "Depreciation Percentage" },
        { "_F15!", "Depreciation Frequency" },
        { "_F16!", "Currency" },
        { "_F17!", "Electrical Requirements" },
        { "_F18!", "Vacuum Requirements" },
        { "_F19!", "Air Requirements" },
        { "_F20!", "Water Requirements" },
        { "_F21!", "Width" },
        { "_F22!", "Width Unit" },
        { "_F23!", "Height" },
        { "_F24!", "Height Unit" },
        { "_F25!", "Depth" },
        { "_F26!", "Depth Unit" },
        { "_F27!", "Weight" },
        { "_F28!", "Weight Unit" },
        { "_F29!", "Moving Instructions / Special Precautions" },
        { "_F30!", "Building" },
        { "_F31!", "Floor" },
        { "_F32!", "Line" },
        { "_F33!", "Location" },
        { "_F34!", "Building Address" },
        { "_F35!", "City" },
        { "_F36!", "State / Province" },
        { "_F37!", "Zip Code" },
        { "_F38!", "Country" },
        { "_F39!", "Notes" },
        { "_F40!", "Parent Item" },
        { "_F41!", "Template" },
        { "_F42!", "Manufacturer" },
        { "_F43!", "Image" },
        { "_F44!", "Your Company Name" },
        { "_F45!", "Your Company Address (1)" },
        { "_F46!", "Your Company Address (2)" },
        { "_F47!", "Your Company City" },
        { "_F48!", "Your Company State / Province" },
        { "_F49!", "Your Company Zip Code" },
        { "_F50!", "Your Company Telephone Number" },
        { "_F51!", "Your Company Fax Number" },
        { "_F52!", "Your Web Site Address" },
        { "_F53!", "Administrator's Name" },
        { "_F54!", "Administrator's Telephone Number" },
        { "_F55!", "Support Number" },
        { "_F56!", "Support E-Mail Address" },
        { "_F57!", "Current Date" },
        { "_F58!", "Current Time" },
        { "_F59!", "Employee Name" },
        { "_F60!", "Employee Account Name / Number" },
        { "_F61!", "Employee Title" },
        { "_F62!", "Employee Class" },
        { "_F63!", "Employee E-Mail Address" },
        { "_F64!", "Employee Work Telephone Number" },
        { "_F65!", "Employee Cellular / Pager Number" },
        { "_F66!", "Update Date" },
        { "_F67!", "Update By" },
        { "_F68!", "Application Version" },
        { "_F69!", "Copyright" },
        { "_F70!", "Active Path" },
        { "_F71!", "Template Field 1 Name" },
        { "_F72!", "Template Field 1 Value" },
        { "_F73!", "Template Field 2 Name" },
        { "_F74!", "Template Field 2 Value" },
        { "_F75!", "Template Field 3 Name" },
        { "_F76!", "Template Field 3 Value" },
        { "_F77!", "Template Field 4 Name" },
        { "_F78!", "Template Field 4 Value" },
        { "_F79!", "Template Field 5 Name" },
        { "_F80!", "Template Field 5 Value" },
        { "_F81!", "Template Field 6 Name" },
        { "_F82!", "Template Field 6 Value" },
        { "_F83!", "Template Field 7 Name" },
        { "_F84!", "Template Field 7 Value" },
        { "_F85!", "Template Field 8 Name" },
        { "_F86!", "Template Field 8 Value" },
        { "_F87!", "Template Field 9 Name" },
        { "_F88!", "Template Field 9 Value" },
        { "_F89!", "Template Field 10 Name" },
        { "_F90!", "Template Field 10 Value" },
        { "_F91!", "Template Field 11 Name" },
        { "_F92!", "Template Field 11 Value" },
        { "_F93!", "Template Field 12 Name" },
        { "_F94!", "Template Field 12 Value" },
        { "_F95!", "Template Field 13 Name" },
        { "_F96!", "Template Field 13 Value" },
        { "_F97!", "Report Title" },
        { "_F98!", "Record Count" },
    };
    return tags;
}

// Builds a new vector on each call, so a caller may change its copy without touching the table.
// The row for _F01! becomes "_F01! = Equipment ID".
std::vector<std::string> ReplacementTagLegend()
{
    std::vector<std::string> lines;
    // The tag is made a std::string first because both members are plain character pointers, which
    // the + operator cannot join with a literal.
    for (const ReplacementTag& t : ReplacementTags())
        lines.push_back(std::string(t.tag) + " = " + t.meaning);
    return lines;
}

// Safe to repeat in the sense that the list is emptied first, so a second call does not double the
// legend.
void LoadReplacementTags()
{
    // The window is fetched outside the guards, so an error raised here goes to the caller, unlike
    // the errors of the list calls below.
    auto& list = forms::instance<frmReports>().List1;
    vb::skip_on_error([&] { list.clear(); });
    // Each line has its own guard: one that cannot be added is left out and the rest still follow.
    for (const std::string& line : ReplacementTagLegend())
        vb::skip_on_error([&] { list.add_item(line); });
}

}

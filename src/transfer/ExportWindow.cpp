#include "transfer/ExportWindow.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "listing/Filters.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/dao/Field.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/TextFile.h"
#include "services/AmbiguousPaths.h"
#include "services/Databases.h"
#include "services/HostLog.h"
#include "services/LookupLists.h"
#include "services/LookupValues.h"
#include "services/PickedCategories.h"
#include "services/SharedState.h"
#include "services/windows/WindowDesign.h"
#include "transfer/ExportLines.h"
#include "transfer/XmlExport.h"
#include "transfer/frmExport.h"

namespace transfer {

namespace {

constexpr int kF2 = 113;
constexpr int kBar = 124;
using listing::kAllCategories;
constexpr const char* kDialogPatterns = "*.TXT;*.XML";

const vb::FailureReport kExportError { "KD148", "Export Error", "Could not export data." };

void skip(const std::function<void()>& step) { vb::skip_on_error(step); }

// One of the three checks: a warning, the focus on the control, and false.
bool check_filled(const std::string& text, forms::Control& control, const char* warning)
{
    if (!vb::Trim(text).empty())
        return true;
    forms::MsgBox(warning, forms::vbExclamation | forms::vbOKOnly, "Missing Field.");
    skip([&] { control.set_focus(); });
    return false;
}

// The time stamp of the XML heading: the host's date picture and the time
// of a 12-hour clock.
std::string time_stamp()
{
    const std::string picture = services::state().flags.gDateFormat + " hh:mm:ss am/pm";
    return vb::Trim(vb::Format(vb::Variant::date(vb::Now()), picture));
}

// Reads a column of the current row as text, noting the items whose values
// hold a character the file cannot hold: the writer puts the nearest one
// the code page has in its place, and the user is told which items those
// are once the file is written.
class RowReader {
public:
    explicit RowReader(const dao::Recordset& rs)
        : m_rs(rs)
    {
    }

    std::string operator()(std::string_view column)
    {
        std::string value = vb::text_of(m_rs[column]);
        note_if_outside(value);
        return value;
    }

    // The texts of the given columns, in their order; valid until the next
    // call. A line reads the same list of columns for every row: their
    // fields are found on the first row and kept by place.
    std::span<const std::string> values_of(std::span<const std::string_view> columns)
    {
        if (columns.data() != m_line_columns.data() || columns.size() != m_line_columns.size()) {
            m_line_fields.clear();
            for (std::string_view column : columns)
                m_line_fields.push_back(m_rs.Fields(column));
            m_line_columns = columns;
            m_values.resize(columns.size());
        }
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const vb::Variant cell = m_line_fields[i].Value();
            if (cell.is_string())
                m_values[i].assign(cell.text()); // into the room the previous row left
            else
                m_values[i] = vb::text_of(cell);
            note_if_outside(m_values[i]);
        }
        return m_values;
    }

    // The items written with a character in place of another, each once,
    // in the order written.
    const std::vector<std::string>& replaced_items() const { return m_replaced_items; }

private:
    void note_if_outside(std::string_view value)
    {
        if (vb::find_outside_cp1252(value) == std::string_view::npos)
            return;
        const char* id_column = m_rs.Fields().Count() == kTemplateFields ? "eID" : "e_ID";
        std::string id = vb::text_of(m_rs[id_column]);
        if (m_replaced_items.empty() || m_replaced_items.back() != id)
            m_replaced_items.push_back(std::move(id));
    }

    const dao::Recordset& m_rs;
    std::span<const std::string_view> m_line_columns;
    std::vector<dao::Field> m_line_fields;
    std::vector<std::string> m_values; // kept between rows for their room
    std::vector<std::string> m_replaced_items;
};

// The closing box's words for the items written with replaced characters;
// "" when there are none. Ten are named, and how many more there are.
std::string replaced_characters_notice(const std::vector<std::string>& items)
{
    if (items.empty())
        return {};
    constexpr std::size_t kNamed = 10;
    std::string text = "\r\n\r\nThese items hold characters the export file's code page (Windows-1252) cannot "
                       "hold; each was written as the nearest character the code page has, or as \"?\". The "
                       "stored values are unchanged:\r\n";
    for (std::size_t i = 0; i < items.size() && i < kNamed; ++i)
        text += "\r\n" + items[i];
    if (items.size() > kNamed)
        text += "\r\n... and " + std::to_string(items.size() - kNamed) + " more";
    return text;
}

struct ExportChoice {
    bool equipment;
    std::string category; // as the list shows it
    std::string kind;
};

std::string select_of(const ExportChoice& choice, dao::Params& params)
{
    if (!choice.equipment)
        return "SELECT * from TemplateValue Order by eID ASC";
    if (vb::UCase(choice.category) == kAllCategories)
        return "SELECT * from Equip Order by e_ID ASC";
    params.push_back(vb::UCase(choice.category));
    return "SELECT * from Equip where e_Cat = ? Order by e_ID ASC";
}

bool one_category(const ExportChoice& choice)
{
    return choice.equipment && vb::UCase(choice.category) != kAllCategories;
}

// Writes the chosen rows; answers the items written with replaced
// characters.
std::vector<std::string> write_rows(vb::TextFileWriter& file, dao::Database& db, const ExportChoice& choice)
{
    const bool xml = choice.kind == kXmlKind;
    const XmlDocument document = choice.equipment ? XmlDocument::Equipment : XmlDocument::Templates;
    dao::Params params;
    dao::Recordset rs = db.OpenRecordset(select_of(choice, params), params);
    if (xml) {
        file.write_line(XmlDeclaration());
        file.write_line(XmlHeading(document, choice.category, time_stamp()));
    }
    RowReader reader(rs);
    const ColumnReader row = [&reader](std::string_view column) { return reader(column); };
    const std::string_view separator = SeparatorOf(choice.kind);
    for (; !rs.Eof(); rs.MoveNext()) {
        if (xml) {
            for (const std::string& line : XmlRecordBlock(document, row))
                file.write_line(line);
        } else if (choice.equipment) {
            file.write_line(EquipmentExportLine(reader.values_of(kEquipmentExportColumns), separator));
        } else {
            file.write_line(TemplateExportLine(reader.values_of(kTemplateExportColumns), separator));
        }
    }
    if (xml)
        file.write_line(kXmlClosing);
    rs.Close();
    return reader.replaced_items();
}

// The chosen category is looked up in the read that takes its rows, so that
// no copy removes it between the two; a category another copy removed
// writes nothing, not even an empty file. False when the export failed.
bool write_export(const std::string& path, const ExportChoice& choice, services::PickedCategories& picked,
    std::vector<std::string>& replaced_items)
{
    return vb::RetryLoop(kExportError, vb::AttemptLimit::OneTry, [&](vb::Attempt&) {
        dao::Database db = services::OpenEquipmentDb();
        dao::ReadTransaction one_read(db);
        if (!picked.listed_in(db))
            return;
        // The rows go to a temporary file that replaces the target only once
        // complete, so a failed run leaves an earlier export as it was.
        vb::TextFileWriter file(path);
        replaced_items = write_rows(file, db, choice);
        file.close();
        one_read.commit();
        db.Close();
    });
}

void Browse(frmExport& w)
{
    skip([&] {
        w.cd1.set_dialog_title("Enter Export location and filename:");
        w.cd1.set_init_dir(w.Text1.text());
        w.cd1.set_filter("ASCII FILE");
        const std::string typed = vb::Trim(w.Text1.text());
        w.cd1.set_file_name(typed.empty() ? kDialogPatterns : typed);
        w.cd1.show_save();
        const std::string chosen = vb::UCase(vb::Trim(w.cd1.file_name()));
        if (chosen == kDialogPatterns || chosen == "*.TXT" || chosen == "*.XML")
            return;
        w.Text1.set_text(w.cd1.file_name(), forms::FireEvents::Yes);
    });
}

// The category list holds the values of the categories' lookup list behind
// its leading entry, and follows the owner of lookup values as the listing's
// category filter does.
services::LookupListBox category_list(frmExport& w)
{
    return { &w.Combo1, services::LookupList::Category, kAllCategories };
}

void FillLists(frmExport& w)
{
    skip([&] {
        w.Combo2.clear();
        for (std::string_view kind : { kPipeKind, kCommaKind, kMiddleDotKind, kXmlKind })
            w.Combo2.add_item(std::string(kind));
    });
    skip([&] {
        w.Combo1.clear();
        const auto& categories = mainwindow::main_window().Combo1;
        for (int i = 0; i < categories.list_count(); ++i)
            w.Combo1.add_item(categories.list(i));
    });
}

void LoadExportWindow(frmExport& w)
{
    skip([&] { w.picFade.set_picture(mainwindow::main_window().picFade.picture()); });
    services::window_design::load_design_picture(w.Picture1, "export-Picture1.png");
    services::window_design::load_design_picture(w.Command1, "transfer-browse.png");
    services::window_design::load_design_picture(w.Command3, "transfer-run.png");
    services::window_design::load_design_picture(w.Command15, "transfer-close.png");
    if (forms::screen().twips_per_pixel_x() != 12)
        return;
    skip([&] { w.Picture1.move(w.width() - 1850, 370); });
    skip([&] { w.Text1.move(1540, w.Text1.top(), 3720, w.Text1.height()); });
    skip([&] { w.Combo1.move(1540, w.Combo1.top(), 4235, w.Combo1.height()); });
    skip([&] { w.Combo2.move(1540, w.Combo2.top(), 4235, w.Combo2.height()); });
    skip([&] { w.Frame1.set_height(1470); });
}

void ChooseTemplates(frmExport& w)
{
    skip([&] {
        if (w.Combo1.text() != kAllCategories)
            w.Combo1.set_text(kAllCategories, forms::FireEvents::Yes);
    });
    skip([&] { w.Combo1.set_enabled(false); });
}

}

void ExportData(frmExport& w)
{
    if (w.Option1.value() && !check_filled(w.Combo1.text(), w.Combo1, "You must select a category."))
        return;
    if (!check_filled(w.Text1.text(), w.Text1, "You must select a filename."))
        return;
    if (!check_filled(w.Combo2.text(), w.Combo2, "You must select an export type."))
        return;

    const ExportChoice choice { w.Option1.value(), w.Combo1.text(), w.Combo2.text() };
    const std::string path = w.Text1.text(); // as typed, blanks included
    if (services::TellIfAmbiguousTarget(path)) {
        skip([&] { w.Text1.set_focus(); });
        return;
    }
    std::vector<std::string> replaced_items;
    services::PickedCategories picked({ one_category(choice) ? choice.category : std::string() });
    if (!write_export(path, choice, picked, replaced_items))
        return;
    // Every list lets a removed category go, the window's choice with it.
    if (picked.told_removed("Nothing was exported.", "export again")) {
        skip([&] { w.Combo1.set_focus(); });
        return;
    }
    services::WriteHostLog("Performed data export.");
    forms::MsgBox("Data export completed successfully." + replaced_characters_notice(replaced_items),
        forms::vbInformation | forms::vbOKOnly, "Success");
    skip([&] { w.unload(); });
}

void ShowDataExport()
{
    skip([] {
        auto& w = forms::instance<frmExport>(); // the first touch loads it
        w.Picture3.set_picture(mainwindow::main_window().Picture1.picture());
        w.show(forms::Modal::Yes);
    });
}

void ConnectExportWindow()
{
    services::FollowLookups<frmExport>([](const services::LookupChange& change) {
        if (forms::is_loaded<frmExport>())
            services::FollowInBox(category_list(forms::instance<frmExport>()), change);
    });
    forms::connect<frmExport>([](frmExport& w) {
        services::CatchUpOnUse(category_list(w), true);
        w.on_load = [&w] { LoadExportWindow(w); };
        w.on_activate = [&w] { FillLists(w); };
        w.Option1.on_click = [&w] { skip([&] { w.Combo1.set_enabled(true); }); };
        w.Option2.on_click = [&w] { ChooseTemplates(w); };
        w.Text1.on_key_down = [&w](int& key_code, int&) {
            if (key_code == kF2)
                Browse(w);
        };
        w.Text1.on_key_press = [](int& key_ascii) {
            if (key_ascii == kBar)
                key_ascii = 0;
        };
        w.Command1.on_click = [&w] { Browse(w); };
        w.Command15.on_click = [&w] { skip([&] { w.unload(); }); };
        w.Command3.on_click = [&w] { ExportData(w); };
    });
}

}

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>

#include "TransferFixture.h"
#include "transfer/ExportLines.h"
#include "platform/vb/PathResolver.h"

namespace transfer::testing {

namespace {

using ExportTest = TransferFixture;

// The line of an item whose only values are an identifier, a description
// and notes, in a kind's separator (given as file bytes).
std::string item_line(const std::string& sep, const std::string& id, const std::string& desc,
    const std::string& category, const std::string& notes)
{
    std::string line = id + sep + desc + sep + sep + sep + category;
    for (int field = 6; field <= 37; ++field)
        line += sep;
    line += sep + notes;
    for (int field = 39; field <= 45; ++field)
        line += sep;
    return line + "\r\n";
}

TEST_F(ExportTest, DelimitedKindsWriteTheFieldsAsStoredInWindows1252)
{
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, Notes) VALUES ('P-1', 'PUMP, BIG', 'PUMPS', ?)",
        { std::string("A\r\nB\rC\nD") });
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('P-2', ?, 'GENERAL')",
        { std::string("MIDDLE\u00B7DOT \u00B1") });
    execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('TPL', 'P-1', '3', 'v|1')");

    struct Case {
        const char* kind;
        bool equipment;
        const char* category;
        std::string expected;
    };
    const std::string dot = "\xB7";
    const Case cases[] = {
        { "Pipe-delimited file", true, " ALL CATEGORIES",
            item_line("|", "P-1", "PUMP, BIG", "PUMPS", "AB\rC\nD") + item_line("|", "P-2", "MIDDLE\xB7" "DOT \xB1", "GENERAL", "") },
        { "Comma-delimited file", true, "PUMPS", item_line(",", "P-1", "PUMP, BIG", "PUMPS", "AB\rC\nD") },
        { "Mivo export file", true, "GENERAL", item_line(dot, "P-2", "MIDDLE\xB7" "DOT \xB1", "GENERAL", "") },
        { "Mivo export file", false, "", "TPL" + dot + "P-1" + dot + "3" + dot + "v|1\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.equipment ? " items " : " templates ") + c.category);
        driver.clear_boxes();
        const std::string path = file("out.txt");
        run_export(c.kind, c.equipment, c.category, path);
        EXPECT_EQ(bytes_of(path), c.expected);
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
        EXPECT_FALSE(forms::is_loaded<frmExport>()); // unloaded after a run
    }
    EXPECT_EQ(log_lines(), std::vector<std::string>(4, "Performed data export."));
}

// Only the two multi-line columns lose their CR LF pairs, each pair whole;
// every other value, and every lone CR or LF, goes out as stored.
TEST(ExportLinesTest, MultiLineColumnsLoseOnlyTheirCrLfPairs)
{
    struct Case {
        const char* stored;
        const char* multi_line; // as e_FacNotes and Notes give it
    };
    const Case cases[] = {
        { "", "" }, { "A\r\nB", "AB" }, { "\r\n\r\nA\r\n", "A" }, { "A\r\r\nB", "A\rB" },
        { "A\r\n\nB\r", "A\nB\r" }, { "\n\r", "\n\r" },
    };
    const auto at = [](std::string_view column) {
        const auto& columns = kEquipmentExportColumns;
        return static_cast<std::size_t>(std::find(columns.begin(), columns.end(), column) - columns.begin());
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        std::vector<std::string> values(kEquipmentFields);
        values[at("e_Desc")] = c.stored;
        values[at("e_FacNotes")] = c.stored;
        values[at("Notes")] = c.stored;
        values[at("Updated_By")] = "LAST";
        std::vector<std::string> expected(kEquipmentFields);
        expected[at("e_Desc")] = c.stored;
        expected[at("e_FacNotes")] = c.multi_line;
        expected[at("Notes")] = c.multi_line;
        expected[at("Updated_By")] = "LAST";
        std::string line = expected[0];
        for (std::size_t i = 1; i < expected.size(); ++i)
            line += "|" + expected[i];
        EXPECT_EQ(EquipmentExportLine(values, "|"), line);
    }
    EXPECT_EQ(TemplateExportLine(std::vector<std::string> { "T", "P-1\r\n", "3", "" }, kMiddleDot),
        "T\u00B7P-1\r\n\u00B73\u00B7");
}

TEST_F(ExportTest, NoRowsGiveAnEmptyFileOrTheXmlFrame)
{
    run_export("Pipe-delimited file", true, "PUMPS", file("empty.txt"));
    EXPECT_TRUE(std::filesystem::exists(file("empty.txt")));
    EXPECT_EQ(bytes_of(file("empty.txt")), "");

    run_export("XML file", false, "", file("empty.xml"));
    const std::string xml = bytes_of(file("empty.xml"));
    EXPECT_EQ(xml.substr(0, xml.find("\r\n")), "<?xml version=\"1.0\" encoding=\"windows-1252\" ?>");
    EXPECT_NE(xml.find("\r\n<conversion>Mivo CMMS: Keldor: Template Export:  ALL CATEGORIES ("), std::string::npos);
    EXPECT_TRUE(xml.ends_with(")\r\n</conversion>\r\n"));
    EXPECT_EQ(std::count(xml.begin(), xml.end(), '\n'), 3);
}

// Another copy removed the chosen category from its list while the window
// was open: the run names it as the other writes name a removed value,
// writes nothing (neither an empty file nor over an earlier export) and logs
// nothing; the window stays, its list without the category, and the next
// run with another category is written.
TEST_F(ExportTest, ACategoryAnotherCopyRemovedIsNamedAndNothingIsWritten)
{
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('P-1', 'PUMP', 'PUMPS')");
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('G-1', 'GAUGE', 'GENERAL')");
    const struct {
        const char* kind;
        const char* earlier; // what the file held before, if it was there
    } cases[] = { { "Mivo export file", "an earlier export\r\n" }, { "XML file", nullptr } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        fresh_windows();
        driver.clear_boxes();
        execute("INSERT INTO Class (Class) SELECT 'PUMPS' WHERE NOT EXISTS (SELECT 1 FROM Class WHERE Class = 'PUMPS')");
        const std::string path = file(c.earlier ? "earlier.txt" : "new.txt");
        if (c.earlier)
            write_bytes(path, c.earlier);
        const std::size_t logged = log_lines().size();
        execute("DELETE FROM Class WHERE Class = 'PUMPS'"); // another copy

        run_export(c.kind, true, "PUMPS", path);

        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "Changed by Another User");
        EXPECT_EQ(driver.last_box().text,
            "The category \"PUMPS\" is no longer in its list. Nothing was exported. Pick another category and "
            "export again.");
        if (c.earlier)
            EXPECT_EQ(bytes_of(path), c.earlier);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(log_lines().size(), logged);
        ASSERT_TRUE(forms::is_loaded<frmExport>());
        auto& w = forms::instance<frmExport>();
        for (int i = 0; i < w.Combo1.list_count(); ++i)
            EXPECT_NE(w.Combo1.list(i), "PUMPS");
        EXPECT_NE(w.Combo1.text(), "PUMPS");

        driver.clear_boxes();
        w.Combo1.set_text("GENERAL", forms::FireEvents::Yes);
        ExportData(w);
        EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
        EXPECT_NE(bytes_of(path).find("G-1"), std::string::npos);
        EXPECT_EQ(bytes_of(path).find("P-1"), std::string::npos);
        ASSERT_EQ(log_lines().size(), logged + 1);
        EXPECT_EQ(log_lines().back(), "Performed data export.");
    }
}

// A value holding a character the file's code page cannot hold does not
// stop the run: the character is written as the nearest one the code page
// has (the narrow no-break space as a no-break space, the minus sign as
// "-", any other as "?"), the closing box names each item so written once,
// and the stored values keep their characters.
TEST_F(ExportTest, ACharacterTheFileCannotHoldIsWrittenAsItsNearestAndTheItemsNamed)
{
    execute("INSERT INTO Equip (e_ID, e_Cat, e_Desc, e_Model) VALUES ('A-1', 'GENERAL', ?, 'M')",
        { std::string("1\u202F000 L") });
    execute("INSERT INTO Equip (e_ID, e_Cat, e_Desc, e_Model) VALUES ('B-2', 'GENERAL', ?, ?)",
        { std::string("\u22125 C"), std::string("OHM \u03A9") });
    execute("INSERT INTO Equip (e_ID, e_Cat, e_Desc) VALUES ('C-3', 'GENERAL', 'PLAIN')");
    const std::string notice
        = "Data export completed successfully.\r\n\r\nThese items hold characters the export file's code page "
          "(Windows-1252) cannot hold; each was written as the nearest character the code page has, or as \"?\". "
          "The stored values are unchanged:\r\n\r\nA-1\r\nB-2";

    const std::string path = file("out.txt");
    write_bytes(path, "EARLIER\r\n");
    run_export("Pipe-delimited file", true, " ALL CATEGORIES", path);
    ASSERT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(driver.last_box().text, notice);
    const std::string bytes = bytes_of(path);
    EXPECT_TRUE(bytes.starts_with("A-1|1\xA0" "000 L|M|")) << bytes;
    EXPECT_NE(bytes.find("\r\nB-2|-5 C|OHM ?|"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\r\nC-3|PLAIN|"), std::string::npos) << bytes;
    EXPECT_EQ(rows("SELECT e_Desc, e_Model FROM Equip WHERE e_ID <> 'C-3' ORDER BY e_ID"),
        (Rows { { "1\u202F000 L", "M" }, { "\u22125 C", "OHM \u03A9" } }));

    driver.clear_boxes();
    run_export("XML file", true, " ALL CATEGORIES", file("out.xml"));
    ASSERT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_EQ(driver.last_box().text, notice);
    EXPECT_NE(bytes_of(file("out.xml")).find("1\xA0" "000 L"), std::string::npos);

    // A template value so written names its item.
    execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('TPL', 'B-2', '1', ?)",
        { std::string("\u2212") });
    driver.clear_boxes();
    run_export("Mivo export file", false, "", file("templates.txt"));
    EXPECT_EQ(bytes_of(file("templates.txt")), "TPL\xB7" "B-2\xB7" "1\xB7-\r\n");
    EXPECT_TRUE(driver.last_box().text.ends_with("unchanged:\r\n\r\nB-2")) << driver.last_box().text;
}

// A file that cannot be written stops the run with KD148 and leaves nothing.
TEST_F(ExportTest, AFileThatCannotBeWrittenIsAFailure)
{
    execute("INSERT INTO Equip (e_ID, e_Cat) VALUES ('A-1', 'GENERAL')");
    run_export("Pipe-delimited file", true, " ALL CATEGORIES", file("missing-folder/out.txt"));
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD148 : Export Error" });
    EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    EXPECT_FALSE(std::filesystem::exists(file("missing-folder")));
    EXPECT_TRUE(forms::is_loaded<frmExport>()); // stays open with its choices
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD148 : Export Error" });
}

// The file typed is written as spelt: a file whose name differs only in
// case keeps its contents. A folder that fits two folders is refused and
// the window stays open.
TEST_F(ExportTest, TheFileIsWrittenAsSpeltNotItsNamesakeInAnotherCase)
{
    write_bytes(file("OUT.TXT"), "OTHER");
    run_export("Pipe-delimited file", true, "PUMPS", file("Out.txt"));
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_TRUE(std::filesystem::exists(file("Out.txt")));
    EXPECT_EQ(bytes_of(file("Out.txt")), "");
    EXPECT_EQ(bytes_of(file("OUT.TXT")), "OTHER");

    std::filesystem::create_directories(file("Exports"));
    std::filesystem::create_directories(file("exports"));
    const std::string twin_folders = file("EXPORTS/x.txt");
    fresh_windows();
    driver.clear_boxes();
    run_export("Pipe-delimited file", true, "PUMPS", twin_folders);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Ambiguous Path" });
    EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ twin_folders }));
    EXPECT_TRUE(std::filesystem::is_empty(file("Exports")));
    EXPECT_TRUE(std::filesystem::is_empty(file("exports")));
    EXPECT_TRUE(forms::is_loaded<frmExport>());
}

// An export to a link is written into the file the link names, the link
// staying; one to the system's always-full device fails on its name, the
// device staying, and is no success.
TEST_F(ExportTest, ALinkIsWrittenThroughAndAFullDeviceIsAFailure)
{
    namespace fs = std::filesystem;
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('P-1', 'PUMP', 'PUMPS')");
    fs::create_directories(file("elsewhere"));
    write_bytes(file("elsewhere/real.txt"), "EARLIER");
    fs::create_symlink(file("elsewhere/real.txt"), file("link.txt"));
    run_export("Pipe-delimited file", true, "PUMPS", file("link.txt"));
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Success" });
    EXPECT_TRUE(fs::is_symlink(file("link.txt")));
    EXPECT_TRUE(bytes_of(file("elsewhere/real.txt")).starts_with("P-1|PUMP|")) << bytes_of(file("elsewhere/real.txt"));

    // The device made here: the system's own is never handed to a write
    // that might replace it.
    if (::mknod(file("full").c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
        GTEST_SKIP() << "this process may not make a device";
    fresh_windows();
    driver.clear_boxes();
    run_export("Pipe-delimited file", true, "PUMPS", file("full"));
    EXPECT_EQ(box_titles(), std::vector<std::string> { "KD148 : Export Error" });
    EXPECT_EQ(driver.last_box().text, "Could not export data.\r\n(Keldor: 61: Disk full)");
    EXPECT_EQ(fs::symlink_status(file("full")).type(), fs::file_type::character);
    EXPECT_TRUE(forms::is_loaded<frmExport>());
}

TEST_F(ExportTest, TheThreeChecksStopBeforeAnythingIsWritten)
{
    struct Case {
        const char* label;
        bool equipment;
        const char* category;
        const char* path;
        const char* kind;
        const char* warning;
    };
    const Case cases[] = {
        { "no category", true, "", "x.txt", "XML file", "You must select a category." },
        { "blank file name", true, "GENERAL", "   ", "XML file", "You must select a filename." },
        { "no kind", true, "GENERAL", "x.txt", "", "You must select an export type." },
        { "templates need no category", false, "", "", "XML file", "You must select a filename." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fresh_windows();
        driver.clear_boxes();
        auto& w = export_window();
        (c.equipment ? w.Option1 : w.Option2).set_value(true, forms::FireEvents::Yes);
        if (*c.category)
            w.Combo1.set_text(c.category, forms::FireEvents::Yes);
        w.Text1.set_text(c.path, forms::FireEvents::Yes);
        if (*c.kind)
            w.Combo2.set_text(c.kind, forms::FireEvents::Yes);
        ExportData(w);
        ASSERT_EQ(driver.boxes().size(), 1u);
        EXPECT_EQ(driver.last_box().title, "Missing Field.");
        EXPECT_EQ(driver.last_box().text, c.warning);
        EXPECT_EQ(driver.last_box().icon, forms::vbExclamation);
        EXPECT_FALSE(std::filesystem::exists(file("x.txt")));
    }
}

TEST_F(ExportTest, WindowChoicesBrowsingAndKeys)
{
    auto& w = export_window();
    // The kinds in sorted order, the categories of the main window's filter.
    ASSERT_EQ(w.Combo2.list_count(), 4);
    EXPECT_EQ(w.Combo2.list(0), "Comma-delimited file");
    EXPECT_EQ(w.Combo2.list(1), "Mivo export file");
    EXPECT_EQ(w.Combo1.list_count(), 3);

    w.Combo1.set_text("PUMPS", forms::FireEvents::Yes);
    w.Option2.set_value(true, forms::FireEvents::Yes);
    EXPECT_EQ(w.Combo1.text(), " ALL CATEGORIES");
    EXPECT_FALSE(w.Combo1.enabled());
    w.Option1.set_value(true, forms::FireEvents::Yes);
    EXPECT_TRUE(w.Combo1.enabled());

    int bar = 124;
    w.Text1.on_key_press(bar);
    EXPECT_EQ(bar, 0);

    // F2 browses; a cancelled dialog leaves an empty box empty.
    driver.cancel_file_dialog();
    int f2 = 113, shift = 0;
    w.Text1.on_key_down(f2, shift);
    ASSERT_EQ(driver.file_dialogs().size(), 1u);
    EXPECT_EQ(w.Text1.text(), "");

    driver.choose_file(file("chosen.xml"));
    w.Command1.on_click();
    EXPECT_EQ(w.Text1.text(), file("chosen.xml"));
}

}

}

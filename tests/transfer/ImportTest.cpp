#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <iostream>

#include "TransferFixture.h"
#include "WrappingVfs.h"
#include "support/SmallFileSystem.h"
#include "platform/com/ComObject.h"
#include "platform/com/HostLibrary.h"
#include "platform/dao/ChangeJournal.h"
#include "platform/dao/HeldTransactions.h"
#include "platform/forms/Observer.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Strings.h"
#include "services/TableChanges.h"
#include "support/StraightSql.h"
#include "transfer/ImportSession.h"

namespace transfer::testing {

namespace {

using ImportTest = TransferFixture;

TEST_F(ImportTest, ItemsAndTemplateValuesComeBackFromTheirOwnExport)
{
    // The notes and the image path keep their case: a path in capitals
    // would name another file on a disk that tells case apart.
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat, e_Warranty, e_DateInstalled, e_FacNotes, Notes, Image, "
            "eManufacturer, Updated_By, e_Water, ParentItem, Last_Updated) VALUES "
            "('P-1', 'PUMP', 'PUMPS', '01/02/2020', '03/04/2021', ?, 'keep Case', '/Pics/Pump 1.gif', "
            "'O`BRIEN''S', 'J''SMITH', 'YES', 'P-0', '12/31/1999')",
        { std::string("Move with\r\ncare") });
    execute("INSERT INTO Equip (e_ID, e_Desc, e_Cat) VALUES ('P-0', 'PARENT', 'GENERAL')");
    execute("INSERT INTO eTemplate (etName) VALUES ('TPL')");
    execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('TPL', 'P-1', '2', 'MANY')");
    run_export("Mivo export file", true, " ALL CATEGORIES", file("items.txt"));
    run_export("Mivo export file", false, "", file("values.txt"));
    const std::string columns = "e_ID, e_Desc, e_Cat, e_Warranty, e_DateInstalled, e_FacNotes, Notes, Image, "
                                "eManufacturer, Updated_By, e_Water, ParentItem";
    const Rows items = rows("SELECT " + columns + " FROM Equip ORDER BY e_ID");
    execute("DELETE FROM Equip");
    execute("DELETE FROM TemplateValue");
    vb::set_clock([] { return 45000.5; }); // 03/15/2023, noon
    services::state().gMonthFirst = 0;

    auto& w = run_import(file("items.txt"), true);
    EXPECT_EQ(entries(w), (std::vector<std::string> { "SUCCESS : Equipment Added (#P-0 : PARENT)",
                              "SUCCESS : Equipment Added (#P-1 : PUMP)" }));
    Rows expected = items;
    for (auto& row : expected) // an empty field is stored as empty text
        for (auto& value : row)
            if (value == "<null>")
                value.clear();
    expected[1][5] = "Move withcare"; // the export drops line breaks of the two note columns
    EXPECT_EQ(rows("SELECT " + columns + " FROM Equip ORDER BY e_ID"), expected);
    EXPECT_EQ(rows("SELECT DISTINCT Last_Updated FROM Equip"), Rows { { "03/15/2023" } });

    run_import(file("values.txt"), false);
    EXPECT_EQ(rows("SELECT uTemplate, eID, FieldNum, FieldValue FROM TemplateValue"),
        (Rows { { "TPL", "P-1", "2", "MANY" } }));
    EXPECT_EQ(driver.last_box().title, "Notice");
    EXPECT_EQ(log_lines(),
        (std::vector<std::string> { "Performed data export.", "Performed data export.", "Equipment Import performed.",
            "Imported Data: P-0", "Imported Data: P-1", "Equipment Import performed.",
            "Imported Template Data: TPL-P-1" }));
    vb::set_clock({});
}

// Each line is checked and stored before the next is read; a refused or
// failed line never stops the run.
TEST_F(ImportTest, EachLineGetsItsOutcomeAndTheNextIsImported)
{
    execute("INSERT INTO Equip (e_ID, e_Desc) VALUES ('OLD', 'KEPT')");
    const std::string utf8_line = "U-1\xC2\xB7" + item_line("").substr(1);
    struct Case {
        const char* label;
        std::string line;
        std::string entry; // "" for none
        const char* box;   // "" for none
    };
    const Case cases[] = {
        { "existing, other case and blanks", item_line(" old ", "NEW"),
            "Equipment ID #OLD cannot be imported because equipment ID already exists!", "" },
        { "too few fields", "A-1" + kDot + "X", "Line 2 cannot be imported because it holds 1 field separators instead of 44.", "" },
        { "a middle dot in a value", item_line("A-2", "X" + kDot + "Y"),
            "Line 3 cannot be imported because it holds 45 field separators instead of 44.", "" },
        { "a lone CR inside a field ends the line early", item_line("A-3", "X\rY"),
            "Line 4 cannot be imported because it holds 1 field separators instead of 44.", "" },
        { "what the CR left", "", "", "" }, // placeholder: the rest of the line above, see below
        { "empty identifier", item_line("   "), "Line 6 cannot be imported because its equipment ID is empty.", "" },
        { "colon", item_line("A:4"), "Line 7 cannot be imported because its equipment ID holds a colon.", "" },
        { "NUL", item_line(std::string("A-5\0", 4)), "Line 8 cannot be imported because it holds a NUL character.", "" },
        { "UTF-8", utf8_line,
            "Line 9 cannot be imported because the file is UTF-8 text; only Windows-1252 export files can be imported.",
            "" },
        { "too long for its column", item_line(std::string(60, 'L')),
            "Line 10 cannot be imported because its field 1 (e_ID) \"" + std::string(39, 'L')
                + "\u2026\" is longer than the 25 characters the field holds.",
            "" },
        { "an apostrophe is stored", item_line("A-6", "O'NEIL"), "SUCCESS : Equipment Added (#A-6 : O'NEIL)", "" },
        { "a megabyte line", item_line("A-7", std::string(1 << 20, 'M')),
            "Line 12 cannot be imported because its field 2 (e_Desc) \"" + std::string(39, 'M')
                + "\u2026\" is longer than the 50 characters the field holds.",
            "" },
        { "a control character", item_line("A-8", "BELL\x07"),
            "Line 13 cannot be imported because it holds a control character.", "" },
        { "a line feed in an identifier, which would add a mail header", item_line("A-9\nBcc: X"),
            "Line 14 cannot be imported because it holds a line break inside a field.", "" },
        { "a line feed in the notes", item_line("A-10", "", { { 38, "one\ntwo" } }),
            "Line 15 cannot be imported because it holds a line break inside a field.", "" },
        { "a tab is text", item_line("A-11", "A\tB"), "SUCCESS : Equipment Added (#A-11 : A\tB)", "" },
        // "Ω中文" written in UTF-8 into the file: Windows-1252 reads it as
        // "Î©ä¸­æ–‡".
        { "UTF-8 text in a Windows-1252 file", item_line("A-12", "PUMP \xCE\xA9\xE4\xB8\xAD\xE6\x96\x87"),
            "Line 17 cannot be imported because it holds UTF-8 text; only Windows-1252 text can be imported.", "" },
        { "UTF-8 text in a field of its own", item_line("A-13", "", { { 38, "\xD0\x94\xD0\x9E\xD0\x9C" } }),
            "Line 18 cannot be imported because it holds UTF-8 text; only Windows-1252 text can be imported.", "" },
        { "an undefined byte", item_line("A-14", "PUMP \x81"),
            "Line 19 cannot be imported because it holds the byte 81, which Windows-1252 does not define.", "" },
        { "other undefined bytes", item_line("A-15", "", { { 38, "NOTE \x8D\x8F\x90\x9D" } }),
            "Line 20 cannot be imported because it holds the byte 8D, which Windows-1252 does not define.", "" },
        // Windows-1252 text that happens to hold what UTF-8 could: an accented
        // capital before a quote, a dash or a field's end.
        { "Windows-1252 text that looks a little like UTF-8", item_line("A-16", "CAF\xC9\x92S \xC9\x96 CAF\xC9"),
            "SUCCESS : Equipment Added (#A-16 : CAF\u00C9\u2019S \u00C9\u2013 CAF\u00C9)", "" },
    };
    std::string bytes;
    for (const Case& c : cases)
        if (std::string(c.label) != "what the CR left")
            bytes += c.line + "\r\n";
    write_bytes(file("mixed.txt"), bytes);

    auto& w = run_import(file("mixed.txt"), true);

    std::vector<std::string> expected_entries;
    std::vector<std::string> expected_boxes;
    for (const Case& c : cases) {
        if (!c.entry.empty())
            expected_entries.push_back(c.entry);
        if (*c.box)
            expected_boxes.push_back(c.box);
    }
    // The rest of the line the lone CR cut, a line of its own.
    expected_entries.insert(expected_entries.begin() + 4,
        "Line 5 cannot be imported because it holds 43 field separators instead of 44.");
    expected_boxes.push_back("Notice");
    EXPECT_EQ(entries(w), expected_entries);
    EXPECT_EQ(box_titles(), expected_boxes);
    EXPECT_EQ(rows("SELECT e_ID, e_Desc FROM Equip ORDER BY e_ID"),
        (Rows { { "A-11", "A\tB" }, { "A-16", "CAF\u00C9\u2019S \u00C9\u2013 CAF\u00C9" }, { "A-6", "O'NEIL" },
            { "OLD", "KEPT" } }));
}

// A line names a parent stored before the run or by a line of the file,
// in any order (the program's own export sorts by identifier), and never
// one below the new item; any other is refused with a word.
TEST_F(ImportTest, AnItemLineNamesOnlyAParentStoredOrStoredByTheFile)
{
    execute("INSERT INTO Equip (e_ID, e_Desc, ParentItem) VALUES ('STORED-1', 'ROOM', '')");
    // A bulk delete leaves items naming the item it removed.
    execute("INSERT INTO Equip (e_ID, e_Desc, ParentItem) VALUES ('STRAY-1', 'LEFT', 'NEW-9')");
    // ... or at the top of a chain: GHOST under MID-9 would be its own ancestor.
    execute("INSERT INTO Equip (e_ID, e_Desc, ParentItem) VALUES ('ROOT-9', 'TOP', 'GHOST')");
    execute("INSERT INTO Equip (e_ID, e_Desc, ParentItem) VALUES ('MID-9', 'BELOW', 'ROOT-9')");
    const auto under = [](const char* id, const char* parent) { return item_line(id, "", { { 40, parent } }); };
    const std::vector<std::string> lines { under("C-1", "LATER-1"), under("D-1", "GONE-1"), under("LATER-1", "stored-1"),
        under("E-1", "E-1"), under("NEW-9", "STRAY-1"), under("GHOST", "MID-9"),
        under("G-1", "G-2"), under("G-2", "G-1"), under("Z-3", "Z-2"),
        under("Z-2", "Z-1"), under("Z-1", "STORED-1") };
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    write_bytes(file("parents.txt"), bytes);

    auto& w = run_import(file("parents.txt"), true);

    EXPECT_EQ(entries(w),
        (std::vector<std::string> {
            "SUCCESS : Equipment Added (#LATER-1 : )",
            "SUCCESS : Equipment Added (#C-1 : )",
            "Equipment ID #E-1 cannot be imported because it names itself as its parent item!",
            "Equipment ID #NEW-9 cannot be imported because its parent item STRAY-1 lies below it in the hierarchy!",
            "Equipment ID #GHOST cannot be imported because its parent item MID-9 lies below it in the hierarchy!",
            "SUCCESS : Equipment Added (#Z-1 : )",
            "SUCCESS : Equipment Added (#Z-2 : )",
            "SUCCESS : Equipment Added (#Z-3 : )",
            // What waited for a parent that no line stored, in the file's order.
            "Equipment ID #D-1 cannot be imported because the parent item GONE-1 does not exist!",
            "Equipment ID #G-1 cannot be imported because the parent item G-2 does not exist!",
            "Equipment ID #G-2 cannot be imported because the parent item G-1 does not exist!",
        }));
    EXPECT_EQ(rows("SELECT e_ID, ParentItem FROM Equip ORDER BY e_ID"),
        (Rows { { "C-1", "LATER-1" }, { "LATER-1", "STORED-1" }, { "MID-9", "ROOT-9" }, { "ROOT-9", "GHOST" },
            { "STORED-1", "" }, { "STRAY-1", "NEW-9" },
            { "Z-1", "STORED-1" }, { "Z-2", "Z-1" }, { "Z-3", "Z-2" } }));
}

TEST_F(ImportTest, TemplateLinesNeedTheirTemplateAndItem)
{
    execute("INSERT INTO Equip (e_ID) VALUES ('P-1')");
    execute("INSERT INTO eTemplate (etName) VALUES ('TPL')");
    execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('TPL', 'P-1', '1', 'OLD')");
    execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('TPL', 'P-1', '2', 'OTHER')");
    int events_seen = 0;
    bool buttons_off = true;
    auto& w = import_window();
    driver.at_do_events([&] {
        ++events_seen;
        buttons_off = buttons_off && !w.Command3.enabled() && !w.Command15.enabled();
    });
    write_bytes(file("values.txt"),
        lines({ "", template_line("NONE", "P-1", "1", "x"), template_line("tpl", "GONE", "1", "x"),
            template_line("tpl", "p-1", "1", " new" + kDot + "value "), "TPL" + kDot + "P-1" + kDot + "3",
            template_line("TPL", "P-1", "4", std::string(300, 'V')) }));

    run_import(file("values.txt"), false);

    EXPECT_EQ(entries(w),
        (std::vector<std::string> { "Template  cannot be imported because this template doesn't exist.",
            "Template NONE cannot be imported because this template doesn't exist.",
            "Template GONE cannot be imported because the equipment ID doesn't exist!",
            "SUCCESS : Template Data Added (TPL : P-1)",
            "Line 5 cannot be imported because it holds 2 field separators instead of at least 3.",
            "Line 6 cannot be imported because its value \"" + std::string(39, 'V')
                + "\u2026\" is longer than the 60 characters the field holds." }));
    EXPECT_EQ(rows("SELECT FieldNum, FieldValue FROM TemplateValue ORDER BY FieldNum"),
        (Rows { { "1", "NEW" + std::string("\xC2\xB7") + "VALUE" }, { "2", "OTHER" } }));
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Notice" }));
    EXPECT_EQ(events_seen, 1);
    EXPECT_TRUE(buttons_off);
    EXPECT_TRUE(w.Command3.enabled());
}

// The run button, disabled while a run goes, lends the focus to the chosen
// mode (Space there changes nothing) and has it back before the notice,
// so that the notice gives the keyboard back to it.
TEST_F(ImportTest, TheRunButtonHasTheFocusBackByTheNoticeAndTheChosenModeHoldsItMeanwhile)
{
    execute("INSERT INTO Equip (e_ID) VALUES ('P-1')");
    execute("INSERT INTO eTemplate (etName) VALUES ('TPL')");
    write_bytes(file("values.txt"), lines({ template_line("TPL", "P-1", "1", "x") }));
    auto& w = import_window();
    w.show();
    w.Combo1.set_list_index(0, forms::FireEvents::Yes);
    w.Text1.set_text(file("values.txt"), forms::FireEvents::Yes);
    w.Option2.user_click();
    const auto focused = [&w] { return w.active_control() ? w.active_control()->name() : std::string("none"); };
    std::vector<std::string> during_run;
    driver.at_do_events([&] { during_run.push_back(focused()); });
    std::string at_notice;
    driver.answer_with([&](const forms::MessageBoxRequest&) {
        at_notice = focused();
        return forms::vbOK;
    });

    w.Command3.user_click();

    EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });
    EXPECT_EQ(during_run, std::vector<std::string> { "Option2" });
    EXPECT_EQ(at_notice, "Command3");
    EXPECT_EQ(focused(), "Command3");
    EXPECT_TRUE(w.Option2.value());
}

// A failed store keeps what was there: the replaced value of a template
// line survives an insert that fails after its delete.
TEST_F(ImportTest, AFailedTemplateStoreKeepsTheOldValue)
{
    execute("INSERT INTO Equip (e_ID) VALUES ('P-1')");
    execute("INSERT INTO eTemplate (etName) VALUES ('TPL')");
    execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('TPL', 'P-1', '1', 'OLD')");
    vb::retry_state().gRetryLimit = 3;
    refuse_stores("TemplateValue", "NEW.FieldValue = 'REFUSED'");
    write_bytes(file("values.txt"), lines({ template_line("TPL", "P-1", "1", "REFUSED") }));

    run_import(file("values.txt"), false);

    EXPECT_EQ(rows("SELECT FieldValue FROM TemplateValue"), Rows { { "OLD" } });
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD172 : Update Failed", "Notice" }));
}

// A batch whose commit fails stores nothing: no line of it is shown or
// logged as imported, the refusals are still shown, and the run stops there.
// The commit before a failure box is such a commit too.
TEST_F(ImportTest, AFailedCommitStoresNothingAndReportsNoLineImported)
{
    execute("INSERT INTO Equip (e_ID) VALUES ('OLD')");
    execute("INSERT INTO eTemplate (etName) VALUES ('TPL')");
    execute("INSERT INTO TemplateValue (uTemplate, eID, FieldNum, FieldValue) VALUES ('TPL', 'OLD', '1', 'KEPT')");
    write_bytes(file("items.txt"), lines({ item_line("A-1"), item_line("OLD"), item_line("A-2") }));
    write_bytes(file("values.txt"),
        lines({ template_line("TPL", "OLD", "1", "NEW"), template_line("TPL", "NONE", "1", "X") }));
    refuse_stores("Equip", "NEW.e_ID = 'REFUSED'");
    write_bytes(file("failing.txt"),
        lines({ item_line("A-1"), item_line("OLD"), item_line("REFUSED"), item_line("A-2") }));
    struct Case {
        const char* file;
        bool items;
        std::vector<std::string> entries;
        std::vector<std::string> boxes;
    };
    const Case cases[] = {
        { "items.txt", true,
            { "Equipment ID #OLD cannot be imported because equipment ID already exists!",
                "The database could not be updated: 3 lines were not imported, from line 1 on." },
            { "KD156 : Update Failed", "Notice" } },
        { "values.txt", false,
            { "Template NONE cannot be imported because the equipment ID doesn't exist!",
                "The database could not be updated: 2 lines were not imported, from line 1 on." },
            { "KD172 : Update Failed", "Notice" } },
        // The line's own report, then the commit's, and no line after it.
        { "failing.txt", true,
            { "Equipment ID #OLD cannot be imported because equipment ID already exists!",
                "The database could not be updated: 4 lines were not imported, from line 1 on." },
            { "KD156 : Update Failed", "KD156 : Update Failed", "Notice" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        driver.clear_boxes();
        host->clear();
        int failed_writes = 0;
        {
            // The lines' work stays in memory until the commit writes it out.
            WrappingVfs vfs;
            vfs.hooks.write = [&](const std::string& path) {
                if (path.find("gEInfo") == std::string::npos)
                    return SQLITE_OK;
                ++failed_writes;
                return SQLITE_IOERR;
            };
            run_import(file(c.file), c.items);
        }
        EXPECT_GT(failed_writes, 0);
        EXPECT_EQ(rows("SELECT e_ID FROM Equip"), Rows { { "OLD" } });
        EXPECT_EQ(rows("SELECT FieldValue FROM TemplateValue"), Rows { { "KEPT" } });
        EXPECT_EQ(entries(import_window()), c.entries);
        EXPECT_EQ(box_titles(), c.boxes);
        for (const std::string& line : log_lines())
            EXPECT_EQ(line.find("Imported"), std::string::npos) << line;
    }
    // The same file imports once the file takes writes again.
    driver.clear_boxes();
    run_import(file("items.txt"), true);
    EXPECT_EQ(rows("SELECT e_ID FROM Equip ORDER BY e_ID"), (Rows { { "A-1" }, { "A-2" }, { "OLD" } }));
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });
}

// A file of more lines than the journal of changes keeps makes every reader
// read the items whole after its run anyway: each batch (a failure box ends
// one) journals its lines with one entry asking for that, the triggers as
// they were after it, so that a later change of another copy is followed
// row by row again. A file of as many lines as the journal keeps is
// journaled line by line, and a reader follows it row by row.
TEST_F(ImportTest, AFileOfMoreLinesThanTheJournalKeepsIsJournaledWithOneEntryPerBatch)
{
    const int kKept = dao::kJournalKeeps;
    refuse_stores("Equip", "NEW.e_ID = 'REFUSED'");
    const std::string triggers = "SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY name";
    const Rows triggers_before = rows_straight(triggers);
    ASSERT_EQ(rows_straight("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'Equip' "
                            "AND name LIKE '_keldor_changed_%'"),
        Rows { { "3" } }); // the items' changes are journaled
    const auto last_entry = [&] { return std::stol(rows_straight("SELECT max(seq) FROM _keldor_changes")[0][0]); };
    auto watching = dao::OpenDatabase(equipment_db());
    services::TableWatch reader("Equip");
    reader.seen(reader.since_seen(watching));
    struct Case {
        std::string prefix;
        int lines;
        long entries;
        services::TableChanges::Kind seen;
    };
    const Case cases[] = {
        { "K-", kKept, kKept, services::TableChanges::Kind::Rows },
        { "L-", kKept + 1, 2, services::TableChanges::Kind::All }, // two batches around the refused line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        std::vector<std::string> file_lines;
        for (int i = 0; i < c.lines; ++i) {
            const bool refused = c.lines > kKept && i == kKept / 2;
            file_lines.push_back(item_line(refused ? std::string("REFUSED") : c.prefix + std::to_string(i)));
        }
        write_bytes(file("items.txt"), lines(file_lines));
        const long entries_before = last_entry();
        driver.clear_boxes();

        run_import(file("items.txt"), true);

        EXPECT_EQ(rows("SELECT Count(*) FROM Equip WHERE Left(e_ID, 2) = '" + c.prefix + "'"),
            Rows { { std::to_string(kKept) } });
        EXPECT_EQ(box_titles().back(), "Notice");
        EXPECT_EQ(last_entry() - entries_before, c.entries);
        EXPECT_EQ(rows_straight(triggers), triggers_before);
        const services::TableChanges changes = reader.since_seen(watching);
        EXPECT_EQ(changes.kind, c.seen);
        reader.seen(changes);
    }
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD156 : Update Failed", "Notice" }));

    ASSERT_EQ(test_support::straight_sql(equipment_db(), "INSERT INTO Equip (e_ID) VALUES ('LATER')"), "");
    const services::TableChanges changes = reader.since_seen(watching);
    EXPECT_EQ(changes.kind, services::TableChanges::Kind::Rows);
    EXPECT_EQ(changes.keys, std::vector<std::string> { "LATER" });
    watching.Close();
}

// A failure box waits with nothing held: the lines before it are committed
// and logged before it shows, so another copy of the program saves at once
// while it waits and a kill meanwhile loses none of them; the run then goes
// on in a new batch. The log tells the events in their order: each stored
// line before the error of a later line.
TEST_F(ImportTest, AFailureBoxWaitsWithTheLinesBeforeItStoredAndNothingHeld)
{
    std::vector<std::string> file_lines;
    for (int i = 1; i <= 9; ++i)
        file_lines.push_back(item_line(i == 5 ? std::string("REFUSED") : "N-" + std::to_string(i)));
    refuse_stores("Equip", "NEW.e_ID = 'REFUSED'");
    write_bytes(file("items.txt"), lines(file_lines));
    struct AtBox {
        std::vector<dao::HeldTransaction> held;
        Rows stored;
        std::vector<std::string> logged;
        std::vector<std::string> entries;
        int other_copy_save = -1;
    } at_box;
    auto& w = import_window();
    driver.answer_with([&](const forms::MessageBoxRequest& box) {
        if (box.title != "KD156 : Update Failed")
            return forms::vbOK;
        at_box.held = dao::HeldTransactions();
        at_box.stored = rows("SELECT e_ID FROM Equip ORDER BY e_ID");
        at_box.logged = log_lines();
        at_box.entries = entries(w);
        // Another copy, waiting for no lock: its save goes through at once.
        sqlite3* other = nullptr;
        sqlite3_open(equipment_db().c_str(), &other);
        at_box.other_copy_save = sqlite3_exec(other, "INSERT INTO Equip (e_ID) VALUES ('OTHER')", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        return forms::vbOK;
    });

    run_import(file("items.txt"), true);

    const std::vector<std::string> stored_before { "N-1", "N-2", "N-3", "N-4" };
    EXPECT_TRUE(at_box.held.empty());
    EXPECT_EQ(at_box.stored, (Rows { { "N-1" }, { "N-2" }, { "N-3" }, { "N-4" } }));
    std::vector<std::string> expected_log { "Equipment Import performed." };
    for (const std::string& id : stored_before)
        expected_log.push_back("Imported Data: " + id);
    expected_log.push_back("ERROR: KD156 : Update Failed"); // written as its box shows
    EXPECT_EQ(at_box.logged, expected_log);
    EXPECT_EQ(at_box.entries.size(), 4u);
    EXPECT_EQ(at_box.other_copy_save, SQLITE_OK);

    for (const char* id : { "N-6", "N-7", "N-8", "N-9" })
        expected_log.push_back(std::string("Imported Data: ") + id);
    EXPECT_EQ(log_lines(), expected_log);
    EXPECT_EQ(host->calls_of("writeLogLinesOnce").size(), 2u); // one hand-over per batch
    EXPECT_EQ(rows("SELECT Count(*) FROM Equip WHERE Left(e_ID, 2) = 'N-'"), Rows { { "8" } });
    EXPECT_EQ(rows("SELECT e_ID FROM Equip WHERE e_ID = 'OTHER'"), Rows { { "OTHER" } });
    EXPECT_EQ(entries(w).size(), 8u);
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD156 : Update Failed", "Notice" }));
}

// While pending events run between template lines, what would wait for the
// user (the file dialog, the zoom of an entry) does nothing: the lines it
// would wait over are not yet stored.
TEST_F(ImportTest, NothingWaitsForTheUserBetweenTheLinesOfARun)
{
    execute("INSERT INTO Equip (e_ID) VALUES ('P-1')");
    execute("INSERT INTO eTemplate (etName) VALUES ('TPL')");
    write_bytes(file("values.txt"),
        lines({ template_line("TPL", "P-1", "1", "A"), template_line("TPL", "P-1", "2", "B") }));
    auto& w = import_window();
    bool browse_enabled = true;
    const auto try_every_wait = [&] {
        browse_enabled = browse_enabled && w.Command1.enabled();
        w.Command1.fire_click();
        int f2 = 113;
        int shift = 0;
        w.Text1.on_key_down(f2, shift);
        w.List1.fire_dbl_click();
    };
    driver.at_do_events(try_every_wait);
    driver.at_do_events(try_every_wait);

    run_import(file("values.txt"), false); // a dialog or window would need a script

    EXPECT_FALSE(browse_enabled);
    EXPECT_TRUE(driver.file_dialogs().empty());
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    EXPECT_TRUE(w.Command1.enabled());
    EXPECT_EQ(rows("SELECT Count(*) FROM TemplateValue"), Rows { { "2" } });
}

// A file that takes no writes fails every line alike: one report, and the
// run stops there, saying how many lines were not imported.
TEST_F(ImportTest, AReadOnlyDataFolderStopsTheRunAfterOneReport)
{
    execute("INSERT INTO Equip (e_ID) VALUES ('OLD')");
    std::vector<std::string> file_lines { item_line("OLD") };
    for (int i = 1; i <= 2000; ++i)
        file_lines.push_back(item_line("N-" + std::to_string(i)));
    write_bytes(file("items.txt"), lines(file_lines));
    vb::retry_state().gRetryLimit = 3;
    {
        WrappingVfs vfs;
        vfs.hooks.read_only = [](const std::string& path) { return path.find("gEInfo") != std::string::npos; };
        run_import(file("items.txt"), true);
    }
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "KD156 : Update Failed", "Notice" }));
    EXPECT_NE(driver.boxes().front().text.find("read-only"), std::string::npos) << driver.boxes().front().text;
    EXPECT_EQ(entries(import_window()),
        (std::vector<std::string> { "Equipment ID #OLD cannot be imported because equipment ID already exists!",
            "The database could not be updated: 2000 lines were not imported, from line 2 on." }));
    EXPECT_EQ(rows("SELECT e_ID FROM Equip"), Rows { { "OLD" } });
    EXPECT_EQ(import_window().lblCount.caption(), "Lines read: 2001"); // the count the list's entry gives
    EXPECT_EQ(log_lines(), std::vector<std::string> { "ERROR: KD156 : Update Failed" }); // nothing was imported
}

// A disk that fills while the lines' work is held costs the engine the
// whole batch: the one report names the full disk, as every full disk is
// named, and tells it once; the list says that no line was imported, the
// count beside it is that of the whole file, and the log holds nothing of
// the run, since nothing of it was done. The same whether the engine is
// refused its writes or the disk under the data truly fills.
TEST_F(ImportTest, AFullDiskIsReportedOnceByItsName)
{
    std::vector<std::string> file_lines;
    for (int i = 1; i <= 300; ++i) // more than the engine keeps in memory before it writes
        file_lines.push_back(item_line("N-" + std::to_string(i), "", { { 38, std::string(16 * 1024, 'N') } }));
    write_bytes(file("items.txt"), lines(file_lines));
    vb::retry_state().gRetryLimit = 3;
    const std::filesystem::path data = root / "data";
    const std::filesystem::path kept = root / "data-kept";
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(equipment_db(), kept / "gEInfo.mdb");

    // What the run showed and logged, and what it stored.
    const auto run = [&] {
        auto& w = run_import(file("items.txt"), true);
        std::string seen;
        for (const auto& box : driver.boxes())
            seen += box.title + (&box == &driver.boxes().front() ? ": " + box.text : "") + "\n";
        seen += w.lblCount.caption() + "\n";
        for (const std::string& entry : entries(w))
            if (entry.find("cannot") == std::string::npos) // the refusals of lines the disk cost
                seen += entry + "\n";
        for (const std::string& line : log_lines())
            seen += "log: " + line + "\n";
        seen += "stored: " + rows("SELECT Count(*) FROM Equip")[0][0];
        return seen;
    };
    struct Disk {
        const char* what;
        std::function<std::optional<std::string>()> fill_and_run;
    };
    const Disk disks[] = {
        { "writes refused",
            [&]() -> std::optional<std::string> {
                WrappingVfs vfs;
                vfs.hooks.write = [](const std::string& path) {
                    return path.find("gEInfo") == std::string::npos ? SQLITE_OK : SQLITE_FULL;
                };
                return run();
            } },
        { "a small disk under the data",
            [&] {
                const std::size_t disk = std::filesystem::file_size(kept / "gEInfo.mdb") + 1024 * 1024;
                return keldor::testing::on_small_file_system(data.string(), disk, [&] {
                    std::filesystem::copy_file(kept / "gEInfo.mdb", data / "gEInfo.mdb");
                    return run();
                });
            } },
    };
    for (const Disk& disk : disks) {
        SCOPED_TRACE(disk.what);
        driver.clear_boxes();
        host->clear();
        const std::optional<std::string> seen = disk.fill_and_run();
        if (!seen) {
            std::cout << "no file system can be mounted here: " << disk.what << " left out\n";
            continue;
        }
        EXPECT_EQ(*seen,
            "KD156 : Update Failed: Could not update database.\r\n(DAO.Database: 61: Disk full)\n"
            "Notice\n"
            "Lines read: 300\n"
            "The database could not be updated: 300 lines were not imported, from line 1 on.\n"
            "log: ERROR: KD156 : Update Failed\n"
            "stored: 0");
    }
}

// The run's line in the log says an import was done: it is written once the
// run's lines are committed, so a run killed before its commit leaves
// nothing of itself in the log, as it leaves nothing in the database. The
// run goes in a child process, which is killed as the saving starts; the
// log lines it writes reach the test as they are written.
TEST_F(ImportTest, AnImportKilledBeforeItsCommitLogsNothing)
{
    write_bytes(file("items.txt"), lines({ item_line("A-1"), item_line("A-2"), item_line("A-3") }));
    for (const bool killed : { true, false }) {
        SCOPED_TRACE(killed ? "killed" : "whole");
        int pipe_ends[2];
        ASSERT_EQ(::pipe(pipe_ends), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe_ends[0]);
            const auto pass_on = [&](const std::string& line) {
                const std::string text = line + "\n";
                (void)!::write(pipe_ends[1], text.data(), text.size());
            };
            host->answer_with("writeLog", [&](const std::vector<vb::Variant>& args) {
                pass_on(vb::text_of(args.at(0)));
                return vb::Variant();
            });
            host->answer_with("writeLogLinesOnce", [&](const std::vector<vb::Variant>& args) {
                for (std::size_t i = 0; i + 2 < args.size(); ++i) // the last are the account and the time
                    pass_on(vb::text_of(args[i]));
                return vb::Variant();
            });
            struct KillAtSaving : forms::Observer {
                forms::Label& count;
                bool armed;
                KillAtSaving(forms::Label& label, bool kill)
                    : count(label)
                    , armed(kill)
                {
                }
                void property_changed(forms::Control& control, forms::Property property) override
                {
                    if (armed && &control == &count && property == forms::Property::Repaint
                        && count.caption().find("saving") != std::string::npos)
                        ::raise(SIGKILL);
                }
            };
            auto& w = import_window();
            KillAtSaving kill(w.lblCount, killed);
            w.add_observer(kill);
            run_import(file("items.txt"), true);
            w.remove_observer(kill);
            ::_exit(0);
        }
        ::close(pipe_ends[1]);
        std::string logged;
        char piece[1024];
        for (ssize_t n; (n = ::read(pipe_ends[0], piece, sizeof piece)) > 0;)
            logged.append(piece, static_cast<std::size_t>(n));
        ::close(pipe_ends[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (killed) {
            ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
            EXPECT_EQ(logged, "");
            EXPECT_EQ(rows("SELECT Count(*) FROM Equip"), Rows { { "0" } });
        } else {
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
            EXPECT_EQ(logged,
                "Equipment Import performed. (Keldor)\nImported Data: A-1 (Keldor)\nImported Data: A-2 (Keldor)\n"
                "Imported Data: A-3 (Keldor)\n");
            EXPECT_EQ(rows("SELECT Count(*) FROM Equip"), Rows { { "3" } });
        }
    }
}

// A long file shows its entries and the count of lines read as it goes,
// painted a few times a second, not only when the run ends, and not more
// often, however fast the lines go: here two lines take a millisecond.
TEST_F(ImportTest, TheStatusListFillsAndIsPaintedAsTheRunGoes)
{
    auto now = std::chrono::steady_clock::time_point {};
    set_progress_clock([&] { return now += std::chrono::microseconds(500); });
    struct Restore {
        ~Restore() { set_progress_clock({}); }
    } restore;
    std::vector<std::string> file_lines;
    for (int i = 1; i <= 1000; ++i)
        file_lines.push_back(item_line("N-" + std::to_string(i)));
    write_bytes(file("items.txt"), lines(file_lines));
    struct Paint {
        int entries;
        std::string count;
        bool operator==(const Paint&) const = default;
    };
    struct PaintRecorder : forms::Observer {
        frmImport& w;
        std::vector<Paint> paints;
        explicit PaintRecorder(frmImport& window)
            : w(window)
        {
        }
        void property_changed(forms::Control& control, forms::Property property) override
        {
            if (&control == &w.List1 && property == forms::Property::Repaint)
                paints.push_back({ w.List1.list_count(), w.lblCount.caption() });
        }
    };
    auto& w = import_window();
    PaintRecorder recorder(w);
    w.add_observer(recorder);
    run_import(file("items.txt"), true);
    w.remove_observer(recorder);

    ASSERT_GE(recorder.paints.size(), 5u);
    EXPECT_EQ(recorder.paints[0], (Paint { 0, "Lines read: 0" }));
    EXPECT_EQ(recorder.paints[1], (Paint { 0, "Lines read: 1" }));
    EXPECT_EQ(recorder.paints[2], (Paint { 400, "Lines read: 401" }));
    EXPECT_EQ(recorder.paints[3], (Paint { 800, "Lines read: 801" }));
    EXPECT_EQ(recorder.paints[4], (Paint { 1000, "Lines read: 1000 - saving the imported lines..." }));
    EXPECT_EQ(recorder.paints.back(), (Paint { 1000, "Lines read: 1000" }));
    EXPECT_EQ(rows("SELECT Count(*) FROM Equip"), Rows { { "1000" } });
}

// At RUN the window shows the new run before the file is read: the list of
// the last run goes, the count stands at 0 and RUN is off, each painted at
// once. No second run starts while one goes, however RUN is reached, and
// once the run is over RUN works again.
TEST_F(ImportTest, TheWindowShowsTheNewRunAtRunAndStartsNoSecondOneMeanwhile)
{
    execute("INSERT INTO Equip (e_ID) VALUES ('P-1')");
    execute("INSERT INTO eTemplate (etName) VALUES ('TPL')");
    write_bytes(file("items.txt"), lines({ item_line("A-1"), item_line("A-2") }));
    write_bytes(file("values.txt"),
        lines({ template_line("TPL", "P-1", "1", "a"), template_line("TPL", "P-1", "2", "b"),
            template_line("TPL", "P-1", "3", "c") }));
    auto& w = import_window();
    w.show();
    run_import(file("items.txt"), true);
    ASSERT_EQ(entries(w).size(), 2u);
    ASSERT_EQ(w.lblCount.caption(), "Lines read: 2");

    struct Paint {
        std::string control;
        int entries;
        std::string count;
        bool run_enabled;
        bool operator==(const Paint&) const = default;
    };
    struct PaintRecorder : forms::Observer {
        frmImport& w;
        std::vector<Paint> paints;
        explicit PaintRecorder(frmImport& window)
            : w(window)
        {
        }
        void property_changed(forms::Control& control, forms::Property property) override
        {
            if (property == forms::Property::Repaint)
                paints.push_back({ control.name(), w.List1.list_count(), w.lblCount.caption(), w.Command3.enabled() });
        }
    };
    PaintRecorder recorder(w);
    w.add_observer(recorder);
    int second_runs = 0;
    driver.at_do_events([&] {
        ++second_runs;
        w.Command3.user_click();
        w.Command3.fire_click(); // as a handler that bypasses the button's state would
    });
    driver.clear_boxes();
    run_import(file("values.txt"), false);
    w.remove_observer(recorder);

    // RUN painted off, then the empty list with the count at 0: the first
    // paint of the list comes before any line is read.
    const auto first = [&](const std::string& control) {
        return std::find_if(recorder.paints.begin(), recorder.paints.end(),
            [&](const Paint& paint) { return paint.control == control; });
    };
    ASSERT_NE(first("List1"), recorder.paints.end());
    ASSERT_LT(first("Command3"), first("List1"));
    EXPECT_FALSE(first("Command3")->run_enabled);
    EXPECT_EQ(*first("List1"), (Paint { "List1", 0, "Lines read: 0", false }));
    EXPECT_EQ(second_runs, 1);
    EXPECT_EQ(entries(w),
        std::vector<std::string>(3, "SUCCESS : Template Data Added (TPL : P-1)"));
    EXPECT_EQ(w.lblCount.caption(), "Lines read: 3");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });

    driver.clear_boxes();
    w.Option1.set_value(true, forms::FireEvents::Yes);
    w.Text1.set_text(file("items.txt"), forms::FireEvents::Yes);
    w.Command3.user_click();
    EXPECT_EQ(entries(w).size(), 2u);
    EXPECT_EQ(w.lblCount.caption(), "Lines read: 2");
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });
    EXPECT_TRUE(w.Command3.enabled());
}

// The stored lines reach the host's log in one hand-over, one write and one
// flush to disk for the run, in the order of the file; the items are
// committed before it, and the notice follows it. A log that fails loses
// its lines and nothing else.
TEST_F(ImportTest, TheStoredLinesAreLoggedInOneHandOverAfterTheCommitBeforeTheNotice)
{
    execute("INSERT INTO Equip (e_ID) VALUES ('OLD')");
    write_bytes(file("items.txt"),
        lines({ item_line("B-2", "TWO"), item_line("OLD"), item_line("A-1", "ONE"), item_line("C-3", "THREE") }));
    std::vector<std::string> committed_at_log;
    host->answer_with("writeLogLinesOnce", [&](const std::vector<vb::Variant>&) {
        for (const auto& row : rows("SELECT e_ID FROM Equip ORDER BY e_ID")) // another connection
            committed_at_log.push_back(row[0]);
        return vb::Variant();
    });
    std::size_t logged_at_notice = 0;
    driver.answer_with([&](const forms::MessageBoxRequest&) {
        logged_at_notice = host->calls_of("writeLogLinesOnce").size();
        return forms::vbOK;
    });

    run_import(file("items.txt"), true);

    EXPECT_EQ(host->calls_of("writeLog").size(), 0u); // the run's own line leads the hand-over
    const auto handed = host->calls_of("writeLogLinesOnce");
    ASSERT_EQ(handed.size(), 1u);
    std::vector<std::string> texts;
    for (std::size_t i = 0; i + 1 < handed[0].args.size(); ++i) // the last is the time
        texts.push_back(vb::text_of(handed[0].args[i]));
    EXPECT_EQ(texts,
        (std::vector<std::string> { "Equipment Import performed. (Keldor)", "Imported Data: B-2 (Keldor)",
            "Imported Data: A-1 (Keldor)", "Imported Data: C-3 (Keldor)", services::state().account.gUserName }));
    EXPECT_EQ(committed_at_log, (std::vector<std::string> { "A-1", "B-2", "C-3", "OLD" }));
    EXPECT_EQ(logged_at_notice, 1u);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });

    // The log refuses: the stored lines stay stored, and the run says once,
    // before its notice, that the log could not be written.
    execute("DELETE FROM Equip WHERE e_ID <> 'OLD'");
    driver.clear_boxes();
    host->clear();
    host->fail("writeLogLinesOnce");
    auto& w = run_import(file("items.txt"), true);
    EXPECT_EQ(rows("SELECT e_ID FROM Equip ORDER BY e_ID"), (Rows { { "A-1" }, { "B-2" }, { "C-3" }, { "OLD" } }));
    EXPECT_EQ(entries(w),
        (std::vector<std::string> { "SUCCESS : Equipment Added (#B-2 : TWO)",
            "Equipment ID #OLD cannot be imported because equipment ID already exists!",
            "SUCCESS : Equipment Added (#A-1 : ONE)", "SUCCESS : Equipment Added (#C-3 : THREE)" }));
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Log Not Written", "Notice" }));
}

// Once every line is read the count stays, and the work still to come is
// named beside it and painted before that work starts: the commit with the
// log, then the main listing; the notice finds the count alone again.
TEST_F(ImportTest, TheWorkAfterTheReadingIsShownBesideTheCountBeforeItRuns)
{
    write_bytes(file("items.txt"), lines({ item_line("A-1"), item_line("A-2"), item_line("A-3") }));
    auto& w = import_window();
    struct CaptionRecorder : forms::Observer {
        forms::Label& label;
        std::string painted;
        explicit CaptionRecorder(forms::Label& l)
            : label(l)
        {
        }
        void property_changed(forms::Control& control, forms::Property property) override
        {
            if (&control == &label && property == forms::Property::Repaint)
                painted = label.caption();
        }
    } count(w.lblCount);
    w.add_observer(count);
    std::string at_commit_and_log;
    host->answer_with("writeLogLinesOnce", [&](const std::vector<vb::Variant>&) {
        at_commit_and_log = count.painted;
        return vb::Variant();
    });
    struct ListingWatch : forms::Observer {
        const std::string& painted;
        std::string at_listing;
        explicit ListingWatch(const std::string& p)
            : painted(p)
        {
        }
        void property_changed(forms::Control& control, forms::Property property) override
        {
            if (&control == &mainwindow::main_window().List1 && property == forms::Property::Items)
                at_listing = painted;
        }
    } listing(count.painted);
    mainwindow::main_window().add_observer(listing);
    std::string at_notice;
    driver.answer_with([&](const forms::MessageBoxRequest&) {
        at_notice = count.painted;
        return forms::vbOK;
    });

    run_import(file("items.txt"), true);
    w.remove_observer(count);
    mainwindow::main_window().remove_observer(listing);

    EXPECT_EQ(at_commit_and_log, "Lines read: 3 - saving the imported lines...");
    EXPECT_EQ(listing.at_listing, "Lines read: 3 - refreshing the item listing...");
    EXPECT_EQ(at_notice, "Lines read: 3");
    EXPECT_EQ(rows("SELECT Count(*) FROM Equip"), Rows { { "3" } });
}

// Without a host library the lines go unlogged, and nothing else changes.
TEST_F(ImportTest, WithoutAHostLibraryEveryLineIsStillStoredAndShown)
{
    write_bytes(file("items.txt"), item_line("A-1", "ONE") + "\r\n" + item_line("A-2", "TWO") + "\r\n");
    {
        com::ScopedAbsence no_library(com::kHostLibraryProgId);
        auto& w = run_import(file("items.txt"), true);
        EXPECT_EQ(entries(w), (std::vector<std::string> { "SUCCESS : Equipment Added (#A-1 : ONE)",
                                  "SUCCESS : Equipment Added (#A-2 : TWO)" }));
    }
    EXPECT_EQ(rows("SELECT e_ID FROM Equip ORDER BY e_ID"), (Rows { { "A-1" }, { "A-2" } }));
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(ImportTest, FileFailuresAndEmptyFiles)
{
    auto& w = import_window();
    w.List1.add_item("from an earlier run");
    w.lblCount.set_caption("Lines read: 7");
    run_import(file("missing.txt"), true);
    EXPECT_TRUE(entries(w).empty());
    EXPECT_EQ(w.lblCount.caption(), ""); // the count goes with the list it counted
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Invalid File" });
    EXPECT_EQ(driver.last_box().text, "Invalid file and / or path.");
    // A run that could not read its file did nothing, and logs nothing.
    EXPECT_TRUE(log_lines().empty());

    driver.clear_boxes();
    host->clear();
    write_bytes(file("empty.txt"), "");
    run_import(file("empty.txt"), true);
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Notice" });
    EXPECT_EQ(log_lines(), std::vector<std::string> { "Equipment Import performed." });

    // No format chosen or no path: nothing happens, no box.
    driver.clear_boxes();
    forms::reset_windows();
    ConnectTransfer();
    auto& fresh = import_window();
    RunImport(fresh);
    fresh.Combo1.set_list_index(0, forms::FireEvents::Yes);
    fresh.Text1.set_text("   ", forms::FireEvents::No);
    RunImport(fresh);
    EXPECT_TRUE(driver.boxes().empty());
}

}

}

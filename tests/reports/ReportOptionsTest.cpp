/*
 * Checks how the report header choice and the legend of replacement tags travel between the
 * eSecurity table, the settings in memory, the frmReports window and the printed page. The fixture
 * builds the settings database, and its helpers write and read that table directly, so a test can
 * compare the stored columns with what admin() holds. One helper plays a scripted visit to the
 * modal window, while the driver records message boxes and answers file dialogs. A change made
 * directly in the table is expected in admin() only after a load call, so tests go in the order
 * change, load, expect.
 */
#include "support/ReportOutputStandIn.h"
#include "reports/ReportsFixture.h"

#include "reports/ReplacementTags.h"
#include "reports/ReportOptions.h"
#include "reports/frmReports.h"
#include "schema/DatabaseBuilders.h"
#include "settings/AdminToolWindows.h"
#include "settings/LoadAdminOptions.h"
#include "printing/PrintTemplate.h"
#include "printing/ReportPrint.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "settings/ReportServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include <sqlite3.h>

namespace reports {
namespace {

class ReportOptionsTest : public testing::ReportsFixture {
protected:
    // GoogleTest constructs the fixture anew for each test, so a row deleted or a trigger added by
    // one test is gone before the next.
    ReportOptionsTest() { schema::BuildSettingsDatabase(settings_db()); }

    std::string settings_db() const { return (root / "data" / "gESecdf.mdb").string(); }
    void execute_settings(const std::string& sql, const dao::Params& params = {})
    {
        auto db = dao::OpenDatabase(settings_db());
        db.Execute(sql, dao::dbFailOnError, params);
        db.Close();
    }
    // Reads the column from the first row and copies it into v before the database closes. An
    // empty table gives a default Variant instead of a failed field access.
    vb::Variant stored(const std::string& column)
    {
        auto db = dao::OpenDatabase(settings_db());
        auto rs = db.OpenRecordset("SELECT " + column + " FROM eSecurity");
        vb::Variant v = rs.Eof() ? vb::Variant() : rs[column];
        db.Close();
        return v;
    }
    // The administration window's button: read, fill the legend, open.
    void open_options(const std::function<void(frmReports&)>& script)
    {
        // The handler must be registered before ShowReportingOptions, because the script runs
        // while the window is modal. The cast is to a reference, so a window of another class
        // under that name throws instead of passing a null form.
        driver.on_modal("frmReports", [script](forms::Form& f) { script(dynamic_cast<frmReports&>(f)); });
        settings::report_services().LoadReportOptions();
        settings::report_services().LoadReplacementTags();
        settings::admin_tool_windows().ShowReportingOptions();
    }
    const services::AdminOptions& admin() const { return services::state().admin; }
};

TEST_F(ReportOptionsTest, StoredTypeAndHeaderReadings)
{
    struct Case {
        vb::Variant type;
        bool own;
    };
    // Only a value that reads as one selects the own header: " 1" counts despite its blank, while
    // "2" and "YES" do not, so neither "not zero" nor "not empty" would be a correct test in the
    // loader.
    for (const Case& c : { Case { "1", true }, Case { " 1", true }, Case { "0", false }, Case { "", false },
             Case { "2", false }, Case { "YES", false }, Case { vb::Variant(), false } }) {
        SCOPED_TRACE(vb::text_of(c.type));
        execute_settings("UPDATE eSecurity SET RepType = ?, RepHeader = ?", { c.type, "c:\\Logos\\top.jpg " });
        LoadReportOptions();
        EXPECT_EQ(admin().gUseOwnHeader, c.own);
        EXPECT_EQ(admin().gHeaderImagePath, "c:\\Logos\\top.jpg "); // its own spelling, not trimmed
    }
    // A NULL path must arrive as empty text and raise no message box; the check on the boxes below
    // also covers the whole table of cases above.
    execute_settings("UPDATE eSecurity SET RepHeader = NULL");
    LoadReportOptions();
    EXPECT_EQ(admin().gHeaderImagePath, "");
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ReportOptionsTest, EmptySecurityTableFailsReadAndSave)
{
    // Loads values that differ from the defaults first. With false and an empty path in memory, a
    // failed read that cleared the settings would look the same as one that left them alone.
    execute_settings("UPDATE eSecurity SET RepType = '1', RepHeader = 'A.JPG'");
    LoadReportOptions();
    execute_settings("DELETE FROM eSecurity");
    LoadReportOptions();
    EXPECT_EQ(driver.last_box().title, "KD316 : Retrieval Error");
    EXPECT_TRUE(admin().gUseOwnHeader); // the failed read leaves the setting
    EXPECT_EQ(admin().gHeaderImagePath, "A.JPG");

    // With the row gone, the save has nothing to update and must report that as an error. Option1
    // stands for the standard header, so gUseOwnHeader staying true shows that the refused choice
    // did not reach memory. The script unloads the window itself because only a successful save is
    // expected to close it.
    open_options([](frmReports& f) {
        f.Option1.set_value(true, forms::FireEvents::Yes);
        f.Command16.fire_click();
        f.unload();
    });
    EXPECT_EQ(driver.last_box().title, "KD142 : Update Error");
    EXPECT_TRUE(admin().gUseOwnHeader);
}

TEST_F(ReportOptionsTest, BrowseAcceptsThreeEndingsOnly)
{
    struct Case {
        const char* chosen;
        std::optional<std::string> shown; // nullopt: refused
    };
    // The ending is compared without regard to case, as "/pics/a.GIF" shows, and the accepted path
    // keeps its spelling. "top.jpeg" is refused although it names the same kind of image as
    // "top.jpg".
    for (const Case& c : { Case { "/pics/Banner.bmp", "/pics/Banner.bmp" }, Case { "/pics/top.jpg", "/pics/top.jpg" },
             Case { "/pics/a.GIF", "/pics/a.GIF" }, Case { "/pics/top.jpeg", std::nullopt },
             Case { "/pics/top.png", std::nullopt } }) {
        SCOPED_TRACE(c.chosen);
        driver.clear_boxes();
        auto& f = forms::instance<frmReports>();
        // The old path is put in before each choice, so a refusal that emptied or overwrote the
        // box would be noticed.
        f.Text1.set_text("/OLD.BMP", forms::FireEvents::Yes);
        driver.choose_file(c.chosen);
        BrowseHeaderImage(f);
        if (c.shown) {
            EXPECT_EQ(f.Text1.text(), *c.shown);
            EXPECT_TRUE(driver.boxes().empty());
        } else {
            EXPECT_EQ(f.Text1.text(), "/OLD.BMP");
            EXPECT_EQ(driver.last_box().title, "Invalid Selection");
            EXPECT_EQ(driver.last_box().text, "Invalid image format selected.");
        }
        f.unload();
    }
    auto& f = forms::instance<frmReports>();
    f.Text1.set_text("/OLD.BMP", forms::FireEvents::Yes);
    driver.clear_boxes();
    // Cancelling differs from a refused file: the old path stays in both cases, but here no
    // message may appear.
    driver.cancel_file_dialog();
    BrowseHeaderImage(f);
    EXPECT_EQ(f.Text1.text(), "/OLD.BMP");
    EXPECT_TRUE(driver.boxes().empty());
}

TEST_F(ReportOptionsTest, SavesAndPutsTheChoiceIntoEffect)
{
    // Own header, with an apostrophe in the path: stored as chosen.
    open_options([](frmReports& f) {
        // A newly built database opens on the standard header, where Command1 is disabled;
        // choosing Option2 has to enable it. The value is set with events on, since the enabling
        // hangs on that change.
        EXPECT_TRUE(f.Option1.value());
        EXPECT_FALSE(f.Command1.enabled());
        f.Option2.set_value(true, forms::FireEvents::Yes);
        EXPECT_TRUE(f.Command1.enabled());
        // The leading blank is there to be trimmed: " /pics/o'brien.jpg" goes in and
        // "/pics/o'brien.jpg" is expected both in the table and in memory. The apostrophe would
        // end a text literal early if the path were pasted into the SQL.
        f.Text1.set_text(" /pics/o'brien.jpg", forms::FireEvents::Yes);
        // No closing click follows, because the successful save has to unload the window by
        // itself, which is checked after the visit.
        f.Command16.fire_click();
    });
    EXPECT_EQ(driver.last_box().text, "Reporting options successfully saved.");
    EXPECT_EQ(vb::text_of(stored("RepType")), "1");
    EXPECT_EQ(vb::text_of(stored("RepHeader")), "/pics/o'brien.jpg");
    EXPECT_TRUE(admin().gUseOwnHeader);
    EXPECT_EQ(admin().gHeaderImagePath, "/pics/o'brien.jpg");
    EXPECT_FALSE(forms::is_loaded<frmReports>());

    // Standard header with the confirmation bypassed: a single blank, no box.
    services::state().keys.gBypassConfirm = true;
    // Removes the success message of the first save; otherwise the later check for no boxes could
    // not tell whether the bypass worked.
    driver.clear_boxes();
    open_options([](frmReports& f) {
        EXPECT_TRUE(f.Option2.value());
        EXPECT_EQ(f.Text1.text(), "/pics/o'brien.jpg");
        f.Option1.set_value(true, forms::FireEvents::Yes);
        f.Command16.fire_click();
    });
    EXPECT_TRUE(driver.boxes().empty());
    EXPECT_EQ(vb::text_of(stored("RepType")), "0");
    // Choosing the standard header replaces the earlier path with one blank, not with NULL or
    // empty text, so the path is not remembered for a later switch back.
    EXPECT_EQ(vb::text_of(stored("RepHeader")), " ");
    EXPECT_FALSE(admin().gUseOwnHeader);
    EXPECT_FALSE(forms::is_loaded<frmReports>());

    // Own header over the stored blank: "Missing Field", nothing stored.
    open_options([](frmReports& f) {
        // The window now loads the single blank as its path, and that must count as missing. Focus
        // goes to Command1, the window stays open, and Command15 is needed to leave it.
        f.Option2.set_value(true, forms::FireEvents::Yes);
        f.Command16.fire_click();
        EXPECT_EQ(f.active_control(), &f.Command1);
        f.Command15.fire_click();
    });
    EXPECT_EQ(driver.last_box().title, "Missing Field");
    EXPECT_EQ(vb::text_of(stored("RepType")), "0");
    EXPECT_FALSE(admin().gUseOwnHeader);
}

TEST_F(ReportOptionsTest, FailedSaveChangesNeitherColumnNorSetting)
{
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(settings_db().c_str(), &raw), SQLITE_OK);
    // The trigger aborts any update that names RepHeader, and SQLite then undoes the whole
    // statement. If the save wrote RepType in a statement of its own first, that column would
    // already hold "1", which the check on "0" below would catch.
    ASSERT_EQ(sqlite3_exec(raw,
                  "CREATE TRIGGER no_header AFTER UPDATE OF RepHeader ON eSecurity "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The raw connection is closed before the window opens its own, so the failure can come from
    // the trigger and not from a lock held here.
    sqlite3_close(raw);
    open_options([](frmReports& f) {
        f.Option2.set_value(true, forms::FireEvents::Yes);
        f.Text1.set_text("/P.GIF", forms::FireEvents::Yes);
        f.Command16.fire_click();
        // After a failed save the window must still be loaded, with the user's choice not lost;
        // Command15 then ends the modal visit.
        EXPECT_TRUE(forms::is_loaded<frmReports>());
        f.Command15.fire_click();
    });
    EXPECT_EQ(driver.last_box().title, "KD142 : Update Error");
    EXPECT_EQ(vb::text_of(stored("RepType")), "0");
    EXPECT_FALSE(admin().gUseOwnHeader);
    EXPECT_EQ(admin().gHeaderImagePath, "");
}

TEST_F(ReportOptionsTest, LegendFilledAfreshAtEachOpening)
{
    // The second pass is the real check: a legend appended to the old one would hold 198 lines
    // instead of 99.
    for (int opening = 0; opening < 2; ++opening) {
        open_options([](frmReports& f) {
            const auto lines = entries(f.List1);
            // ASSERT protects the fixed indexes below from a short list. It returns only from this
            // lambda, so on failure the closing click is skipped as well.
            ASSERT_EQ(lines.size(), 99u);
            EXPECT_EQ(lines[0], "////USER\\\\\\\\ = User Name");
            EXPECT_EQ(lines[29], "_F29! = Moving Instructions / Special Precautions");
            EXPECT_EQ(lines[71], "_F71! = Template Field 1 Name");
            EXPECT_EQ(lines[96], "_F96! = Template Field 13 Value");
            EXPECT_EQ(lines[98], "_F98! = Record Count");
            f.Command15.fire_click();
        });
    }
}

TEST_F(ReportOptionsTest, RefusedBelowAdministrator)
{
    // The window is asked for directly, without open_options, because no modal script may run
    // here. The refusal is silent: no window is shown or left loaded, and no message box appears.
    services::state().account.gAccessLevel = "1";
    settings::report_services().LoadReplacementTags();
    settings::admin_tool_windows().ShowReportingOptions();
    EXPECT_TRUE(driver.modal_windows_shown().empty());
    EXPECT_FALSE(forms::is_loaded<frmReports>());
    EXPECT_TRUE(driver.boxes().empty());
}

// The header chosen in the reporting options reaches the printouts through
// the start-up's own options load, not only through the options window.
TEST_F(ReportOptionsTest, PrintoutsFollowTheHeaderTheStartUpLoaded)
{
    namespace fs = std::filesystem;
    fs::create_directories(root / "prog");
    vb::set_app_path((root / "prog").string());
    printing::set_page_folder((root / "pages").string());
    // A one-line template with the two things the page must fill in: the image name cmp.jpg, to be
    // exchanged for the own header, and _F97!, which becomes the title "T". Binary mode keeps the
    // \r\n as written on every platform, since the pages are compared whole.
    std::ofstream(root / "prog" / "rptpnt.htm", std::ios::binary) << "<img src=\"cmp.jpg\">_F97!\r\n";
    std::ofstream(root / "prog" / "own-top.jpg", std::ios::binary) << "jpg";
    services::state().paths.gSitePath = (root / "data").string();
    OutputStandIn w;
    w.MFG1.set_cols(2);
    w.MFG1.set_rows(1);
    w.MFG1.set_text_matrix(0, 1, "Name");
    // Prints the one-row grid and returns the resulting page as text. The preview is modal, so a
    // handler that hides it is registered before each print; without it the print would have no
    // one to close the window.
    auto printed = [&] {
        driver.on_modal("frmPrint", [](forms::Form& preview) { preview.hide(); });
        printing::PrintReport({ w.MFG1, "T", w.Label3, w.Picture4 });
        std::ifstream in(root / "pages" / "tbltmp.htm", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    struct Case {
        const char* type;
        std::string header;
        std::string page;
    };
    const std::string own = (root / "prog" / "own-top.jpg").string();
    // Type "1" puts the stored path in place of cmp.jpg, and a blank path leaves an empty src
    // rather than the template's image. Type "0" keeps cmp.jpg even though a path is stored, so
    // the type alone decides.
    for (const Case& c : { Case { "1", own, "<img src=\"" + own + "\">T\r\n" },
             Case { "1", " ", "<img src=\"\">T\r\n" }, Case { "0", own, "<img src=\"cmp.jpg\">T\r\n" } }) {
        SCOPED_TRACE(std::string(c.type) + " " + c.header);
        execute_settings("UPDATE eSecurity SET RepType = ?, RepHeader = ?", { c.type, c.header });
        settings::LoadAdminOptions();
        EXPECT_EQ(printed(), c.page);
    }
    EXPECT_TRUE(driver.boxes().empty()) << driver.last_box().title;

    // An older header path in capitals that fits two files: the page shows
    // neither, and each printout and view says which path it is.
    std::ofstream(root / "prog" / "OWN-TOP.JPG", std::ios::binary) << "JPG";
    // The whole path is put in capitals, folders included, so it matches neither file exactly but
    // both when case is ignored. This needs a file system that tells case apart; elsewhere the
    // second file would have overwritten the first.
    const std::string twins = vb::UCase(own);
    execute_settings("UPDATE eSecurity SET RepType = '1', RepHeader = ?", { twins });
    settings::LoadAdminOptions();
    EXPECT_EQ(printed(), "<img src=\"" + twins + "\">T\r\n"); // as stored: no file of that name
    auto& f = forms::instance<frmReports>();
    f.Text1.set_text(twins, forms::FireEvents::No);
    ViewOwnHeader(f);
    // One box comes from the printout and one from ViewOwnHeader, so the warning is repeated at
    // each use and not shown just once.
    EXPECT_EQ(box_titles(), (std::vector<std::string> { "Ambiguous Path", "Ambiguous Path" }));
    EXPECT_EQ(driver.last_box().text, vb::ambiguous_path_text({ twins }));
    f.unload();
    // The page folder and program path were set through free functions, not on the fixture, so
    // they are put back by hand for the tests that follow.
    printing::set_page_folder("");
    vb::set_app_path("");
}

}
}

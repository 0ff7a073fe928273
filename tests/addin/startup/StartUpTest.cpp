// The start-up on a site the console made, through the scripted driver.

#include "StartUpFixture.h"
#include "CopiesOfTheProgram.h"

#include <sqlite3.h>

#include "WrappingVfs.h"
#include "admintools/BackupRestore.h"
#include "platform/dao/DatabaseFiles.h"
#include "platform/vb/FileCalls.h"
#include "platform/vb/ReplacingFile.h"
#include "platform/vb/TemporaryNotes.h"
#include "platform/xlsx/Excel.h"

#include "addin/windows/frmWait.h"
#include "attachments/frmAttach.h"
#include "attachments/frmPicSearch.h"
#include "listing/Filters.h"
#include "platform/forms/Screen.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Strings.h"
#include "listing/hierarchy/frmHierarchy.h"
#include "printing/PrintTemplate.h"
#include "reports/frmRepQuery.h"
#include "settings/frmAdmin.h"
#include "views/frmEquipDetail.h"
#include "views/frmMainClip.h"
#include "views/frmSearch.h"
#include "views/frmZoom.h"
#include "stand-ins/addins/SiblingFiles.h"
#include "support/RowCount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace startup::testing {
namespace {

class StartUpTest : public StartUpFixture { };

using test_support::rows_in;

TEST_F(StartUpTest, TheStartUpUpgradesFillsAndShowsTheMainWindowOnTheFirstItem)
{
    add_item("P-100", "CIRCULATION PUMP", "MAIN PLANT");
    add_item("AHU-01", "AIR HANDLING UNIT", "MAIN PLANT");
    add_item("BLR-02", "STEAM BOILER", "ANNEX");
    execute(equipment_db(), "INSERT INTO Building (Building) VALUES ('MAIN PLANT')");
    execute(equipment_db(), "DELETE FROM Keys WHERE [Key] = 'V50'");

    ASSERT_FALSE(start());
    EXPECT_EQ(box_titles(), std::vector<std::string> {});

    // The checks and the upgrade ran under the wait window, which is gone.
    EXPECT_EQ(driver.windows_shown().front(), "frmWait");
    EXPECT_FALSE(forms::is_loaded<addin::frmWait>());
    EXPECT_EQ(rows_in(equipment_db(), "SELECT * FROM Keys WHERE [Key] = 'V50' AND Val = 'YES'"), 1);
    EXPECT_EQ(vb::retry_state().gRetryLimit, 3);
    EXPECT_EQ(services::state().folders.gContactsDataPath, site.sibling_data(standins::Sibling::Contacts).string());
    EXPECT_EQ(services::state().gMonthFirst, -1);

    auto& w = f();
    EXPECT_TRUE(w.visible());
    EXPECT_FALSE(w.Timer1.enabled());
    EXPECT_EQ(w.caption(), "MIVO" + vb::Chr(153) + " Keldor");
    EXPECT_EQ(services::state().flags.gSiteId, 0); // no site path: not looked up

    EXPECT_EQ(w.Combo1.text(), listing::kAllCategories);
    EXPECT_EQ(w.Combo20.text(), listing::kAllCompanies);
    EXPECT_EQ(w.Combo21.text(), listing::kAllBuildings);
    EXPECT_EQ(w.Combo22.text(), listing::kAllOperatingStates);
    EXPECT_EQ(entries(w.List1), (std::vector<std::string> { "AHU-01: AIR HANDLING UNIT", "BLR-02: STEAM BOILER",
                                    "P-100: CIRCULATION PUMP" }));
    EXPECT_EQ(w.Label12.caption(), "3");
    EXPECT_EQ(w.List1.list_index(), 0);
    EXPECT_EQ(w.Text1.text(), "AHU-01"); // the first item is loaded
    EXPECT_EQ(w.Text2.text(), "AIR HANDLING UNIT");

    // The lookup lists of the detail fields are filled before the item loads.
    const auto buildings = entries(w.Combo12);
    EXPECT_NE(std::find(buildings.begin(), buildings.end(), "MAIN PLANT"), buildings.end());
    EXPECT_EQ(w.Combo11.list_count(), 102);

    EXPECT_EQ(w.cboSortType.list_count(), 13);
    EXPECT_EQ(w.cboSortType.text(), "BY BUILDING");
    EXPECT_EQ(services::state().gSectionColor, "14737632");
    EXPECT_EQ(services::state().gSectionActiveColor, "55246");
    for (auto* button : { &w.Command27, &w.Command7, &w.Command8, &w.Command9, &w.Command10 })
        EXPECT_EQ(button->back_color(), 14737632) << button->name();

    EXPECT_EQ(w.active_control(), &w.List1); // not EXIT, which one Space would press
    EXPECT_EQ(w.mouse_pointer(), forms::vbArrow);
    EXPECT_EQ(w.window_state(), forms::vbNormal);
    EXPECT_EQ(w.width(), services::state().keys.gStartWidth);
    EXPECT_EQ(w.height(), services::state().keys.gStartHeight);
}

TEST_F(StartUpTest, ALaterStartRequestRunsTheWholeStartUpAgainOnTheOpenWindow)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    add_item("P-100", "CIRCULATION PUMP");
    ASSERT_FALSE(start());
    ASSERT_EQ(f().List1.list_index(), 0);

    add_item("CMP-11", "AIR COMPRESSOR");
    ASSERT_FALSE(start("P-100: CIRCULATION PUMP"));
    EXPECT_EQ(entries(f().List1),
        (std::vector<std::string> {
            "AHU-01: AIR HANDLING UNIT", "CMP-11: AIR COMPRESSOR", "P-100: CIRCULATION PUMP" }));
    EXPECT_EQ(f().List1.text(), "P-100: CIRCULATION PUMP");
    EXPECT_EQ(f().cboSortType.list_count(), 13); // refilled, not added to
    EXPECT_EQ(std::count(driver.windows_shown().begin(), driver.windows_shown().end(), "frmWait"), 2);
    EXPECT_TRUE(driver.boxes().empty());
}

// A start of a site that has every index and step writes nothing to
// standard error: the statements the start expects to fail there are
// skipped without a word.
// The start-up holds the program's one thread: on a large site it takes
// seconds, during which only the wait window is on the screen. It is painted
// as it shows, before any item is read, and the windows repaint a few times
// a second throughout: while the listing's rows are read, while its entries
// are added, and while the parent item's list is filled; the user's input
// waits meanwhile (the events run while busy).
TEST_F(StartUpTest, TheWaitWindowIsPaintedAsItShowsAndRepaintsThroughTheLongSteps)
{
    constexpr int kItems = 20000;
    add_items(kItems);
    // The clock moves as long work reads it.
    driver.set_clock_step(0.01);
    struct Seen {
        bool wait_shown;
        int listed;
        int parents;
    };
    std::vector<Seen> seen;
    driver.watch_busy_do_events([&] {
        seen.push_back({ forms::is_loaded<addin::frmWait>() && forms::instance<addin::frmWait>().visible(),
            f().List1.list_count(), f().Combo17.list_count() });
    });

    ASSERT_FALSE(start());

    EXPECT_EQ(driver.windows_painted_when_shown(), std::vector<std::string> { "frmWait" });
    ASSERT_FALSE(seen.empty()) << "no window repainted during the start";
    const auto during = [&](const std::function<bool(const Seen&)>& when) {
        return std::count_if(seen.begin(), seen.end(), when);
    };
    EXPECT_EQ(during([](const Seen& s) { return s.wait_shown; }), static_cast<long>(seen.size()));
    EXPECT_GT(during([](const Seen& s) { return s.listed == 0; }), 0) << "while the listing's rows are read";
    EXPECT_GT(during([&](const Seen& s) { return s.listed > 0 && s.listed < kItems; }), 0)
        << "while the listing's entries are added";
    EXPECT_GT(during([&](const Seen& s) { return s.listed == kItems && s.parents < kItems; }), 0)
        << "while the parent items are read and listed";
    EXPECT_EQ(f().List1.list_count(), kItems);
}

TEST_F(StartUpTest, TheStartOfAnExistingSiteWritesNothingToStandardError)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    ASSERT_FALSE(start());
    ::testing::internal::CaptureStderr();
    ASSERT_FALSE(start());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(driver.boxes().empty());
}

// What prints killed while they wrote their pages left in the pages folder
// goes at the start, gigabytes as it may be; a page another copy of the
// program is writing there stays, and so does what is no page's temporary.
TEST_F(StartUpTest, TheStartRemovesThePagesKilledPrintsLeftAndNoOtherFile)
{
    const fs::path pages = root / "pages";
    fs::create_directories(pages);
    printing::set_page_folder(pages.string());
    for (const char* name : { "hitmp.htm.keldor-Ab12Cd", "tbltmp.htm.keldor-Run123", "notes.htm" })
        std::ofstream(pages / name) << "page";
    // The other copy holds the page it writes.
    const int other_copy = ::open((pages / "tbltmp.htm.keldor-Run123").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_EQ(::flock(other_copy, LOCK_EX), 0);

    ASSERT_FALSE(start());
    ::close(other_copy);
    printing::set_page_folder("");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(pages))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string> { "notes.htm", "tbltmp.htm.keldor-Run123" }));
}

// The temporaries among a folder's files.
std::vector<std::string> temporaries_in(const fs::path& folder) { return names_holding(folder, ".keldor-"); }

// Writes killed in their middle (a workbook export, a restore, a print to a
// file of the user's) leave their temporaries, megabytes each, in the
// workbook folder, beside the database and beside the user's file; the next
// start removes them all. A write that another copy of the program is
// running keeps its temporary, and a user's own file that merely looks like
// one stays.
TEST_F(StartUpTest, TheStartRemovesWhatKilledWritesLeftAndKeepsWhatARunningCopyWrites)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    const fs::path workbooks = root / "workbooks";
    const fs::path documents = root / "documents";
    fs::create_directories(workbooks);
    fs::create_directories(documents);
    struct OwnFolders {
        OwnFolders(const fs::path& workbooks, const fs::path& notes)
        {
            xlsx::set_workbook_folder(workbooks.string());
            vb::set_temporary_notes_folder(notes.string());
        }
        ~OwnFolders()
        {
            xlsx::set_workbook_folder("");
            vb::set_temporary_notes_folder("");
        }
    } const own_folders(workbooks, root / "notes");
    dao::ReleaseWriteAheadLog(equipment_db().string());
    fs::copy_file(equipment_db(), site.backup() / "GEINFO.BAK", fs::copy_options::overwrite_existing);
    std::ofstream(documents / "report.pdf") << "earlier print";
    std::ofstream(documents / "memo.txt.keldor-Ab12Cd") << "the user's own";
    const std::string live_before = bytes_of(equipment_db());

    killed_in_the_middle([&](const std::function<void()>& under_way) {
        auto sheet = xlsx::Worksheet::written_as_set(workbooks.string());
        for (int row = 1; row <= 200; ++row)
            sheet->set_text(row, 1, "row " + std::to_string(row));
        sheet->on_save_progress([&](double) { under_way(); });
        sheet->save_as_new(workbooks.string(), "Report", std::time(nullptr));
    });
    killed_in_the_middle([&](const std::function<void()>& under_way) {
        WrappingVfs vfs;
        vfs.hooks.open = [&](const std::string& path, bool) {
            if (path.find(".RESTORE") != std::string::npos)
                under_way();
            return SQLITE_OK;
        };
        admintools::RestoreDatabase(site.data().string(), (site.backup() / "GEINFO.BAK").string());
    });
    killed_in_the_middle([&](const std::function<void()>& under_way) {
        vb::ReplacingFile print((documents / "report.pdf").string());
        print.write("%PDF-1.4 half a print");
        under_way();
    });
    ASSERT_EQ(temporaries_in(workbooks).size(), 2u);
    ASSERT_EQ(temporaries_in(site.data()).size(), 1u);
    // What a restore killed under an earlier version left, under the copy's
    // plain name.
    for (const char* left : { "gEInfo.mdb.RESTORE", "gEInfo.mdb.RESTORE-journal" })
        std::ofstream(site.data() / left) << "an earlier restore's copy";
    ASSERT_EQ(temporaries_in(documents).size(), 2u);
    EXPECT_TRUE(bytes_of(equipment_db()) == live_before) << "the killed restore left the database as it was";

    // Another copy of the program, writing meanwhile.
    vb::ReplacingFile running((documents / "list.csv").string());
    running.write("being written");
    const std::string running_temporary = fs::path(running.temporary()).filename().string();

    ASSERT_FALSE(start());

    EXPECT_EQ(temporaries_in(workbooks), std::vector<std::string> {});
    EXPECT_EQ(temporaries_in(site.data()), std::vector<std::string> {});
    EXPECT_FALSE(fs::exists(site.data() / "gEInfo.mdb.RESTORE"));
    EXPECT_FALSE(fs::exists(site.data() / "gEInfo.mdb.RESTORE-journal"));
    std::vector<std::string> kept { "memo.txt.keldor-Ab12Cd", running_temporary };
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temporaries_in(documents), kept);
    EXPECT_EQ(bytes_of(documents / "report.pdf"), "earlier print");
    EXPECT_EQ(names_in(root / "notes").size(), 1u) << "the running write's note";

    running.commit();
}

// A backup killed while it copies leaves its copy, as large as the whole
// database, in the backup folder, where nothing else would remove it until
// the next backup into that folder: the next start removes it. The backup
// another copy of the program is taking meanwhile keeps its copy, and the
// earlier backup stays as it was.
TEST_F(StartUpTest, TheStartRemovesTheCopyOfAKilledBackupAndKeepsThatOfARunningOne)
{
    add_item("AHU-01", "AIR HANDLING UNIT");
    const fs::path killed = root / "backups";
    const fs::path running = root / "other backups";
    fs::create_directories(killed);
    fs::create_directories(running);
    struct OwnNotes {
        explicit OwnNotes(const fs::path& notes) { vb::set_temporary_notes_folder(notes.string()); }
        ~OwnNotes() { vb::set_temporary_notes_folder(""); }
    } const own_notes(root / "notes");
    admintools::BackupDatabase(site.data().string(), killed.string());
    const std::string earlier = bytes_of(killed / "GEINFO.BAK");
    const auto backup_into = [&](const fs::path& folder) {
        return [&, folder](const std::function<void()>& under_way) {
            WrappingVfs vfs;
            vfs.hooks.write = [&](const std::string& path) {
                if (path.find("GEINFO.BAK.NEW") != std::string::npos)
                    under_way();
                return SQLITE_OK;
            };
            admintools::BackupDatabase(site.data().string(), folder.string());
        };
    };

    killed_in_the_middle(backup_into(killed));
    ASSERT_EQ(names_in(killed).size(), 2u) << "the earlier backup and the killed one's copy";
    const pid_t other_copy = paused_in_the_middle(backup_into(running));
    ASSERT_GT(other_copy, 0);
    const std::vector<std::string> running_copy = names_in(running);
    ASSERT_EQ(running_copy.size(), 1u);

    const bool ended = start();
    const std::vector<std::string> left_by_the_killed = names_in(killed);
    const std::vector<std::string> left_by_the_running = names_in(running);
    const std::size_t notes_left = names_in(root / "notes").size();
    kill_copy(other_copy);
    ASSERT_FALSE(ended);
    EXPECT_EQ(left_by_the_killed, std::vector<std::string> { "GEINFO.BAK" });
    EXPECT_EQ(bytes_of(killed / "GEINFO.BAK"), earlier);
    EXPECT_EQ(left_by_the_running, running_copy);
    EXPECT_EQ(notes_left, 1u) << "the running backup's note";
}

TEST_F(StartUpTest, ThePendingItemIsSelectedAndADeletedOneIsReportedAfterTheWindowShows)
{
    struct Case {
        const char* pending;
        int selected; // -1: none, and "Invalid Object" shown
    };
    const Case cases[] = {
        { "P-100: CIRCULATION PUMP", 1 },
        { "  p-100: circulation pump ", 1 }, // compared upper-cased and trimmed, as IsInListing does
        { "GONE-7: SCRAPPED FAN", -1 },
    };
    add_item("AHU-01", "AIR HANDLING UNIT");
    add_item("P-100", "CIRCULATION PUMP");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pending);
        driver.clear_boxes();
        bool visibleAtTheBox = false;
        driver.answer_with([&](const forms::MessageBoxRequest&) {
            visibleAtTheBox = f().visible();
            return forms::vbOK;
        });
        ASSERT_FALSE(start(std::string(c.pending)));
        EXPECT_EQ(f().List1.list_index(), c.selected);
        EXPECT_TRUE(f().visible());
        if (c.selected >= 0) {
            EXPECT_TRUE(driver.boxes().empty());
            EXPECT_EQ(f().Text1.text(), "P-100");
            continue;
        }
        ASSERT_EQ(driver.boxes().size(), 1u);
        const auto& box = driver.last_box();
        EXPECT_EQ(box.title, "Invalid Object");
        EXPECT_EQ(box.text, "The object referenced in this alert / reminder no longer exists.");
        EXPECT_EQ(box.icon, forms::vbCritical);
        EXPECT_EQ(box.buttons, forms::vbOKOnly);
        EXPECT_TRUE(visibleAtTheBox);
    }
}

TEST_F(StartUpTest, AnEmptyListingOpensWithNothingSelectedAndNoMessage)
{
    ASSERT_FALSE(start());
    EXPECT_TRUE(f().visible());
    EXPECT_EQ(f().List1.list_count(), 0);
    EXPECT_EQ(f().List1.list_index(), -1);
    EXPECT_EQ(f().Label12.caption(), "0");
    EXPECT_TRUE(driver.boxes().empty());
}

// Without its equipment database the program still opens: the listing
// reports that it could not be read and stays empty, and with no entry
// selected there is no item to load, so the load reports nothing.
TEST_F(StartUpTest, AStartWithoutTheEquipmentDatabaseLoadsNoItemAndReportsNoLoad)
{
    fs::remove(equipment_db());
    ASSERT_FALSE(fs::exists(equipment_db()));
    ASSERT_FALSE(start());
    EXPECT_TRUE(f().visible());
    EXPECT_EQ(f().List1.list_count(), 0);
    const std::vector<std::string> titles = box_titles();
    const auto shown = [&](const std::string& title) { return std::count(titles.begin(), titles.end(), title); };
    EXPECT_EQ(shown("KD119 : Retrieval Error"), 1) << "the listing's report";
    EXPECT_EQ(shown("KD120 : Retrieval Error"), 0) << "the load's report";
}

TEST_F(StartUpTest, WithASitePathTheCaptionNamesTheSiteAndItsNumberIsLookedUp)
{
    // With a site path every add-in keeps its data there, the contacts'
    // companies included.
    services::state().paths.gSitePath = site.data().string();
    standins::create_sibling_files(standins::Sibling::Contacts, site.data().string());
    add_item("AHU-01", "AIR HANDLING UNIT");
    ASSERT_FALSE(start());
    EXPECT_EQ(box_titles(), std::vector<std::string> {});
    EXPECT_EQ(f().caption(), "MIVO" + vb::Chr(153) + " Keldor - SITE");
    EXPECT_EQ(services::state().flags.gSiteId, 1);
    EXPECT_EQ(entries(f().List1), std::vector<std::string> { "AHU-01: AIR HANDLING UNIT" });
}

TEST_F(StartUpTest, TheMaximizeOptionKeepsTheMaximizedSize)
{
    execute(site.data() / "gESecdf.mdb", "UPDATE eSecurity SET MaxScreen = '1'");
    ASSERT_FALSE(start());
    EXPECT_EQ(f().window_state(), forms::vbMaximized);
    EXPECT_EQ(f().width(), forms::screen().width());
    EXPECT_EQ(f().height(), forms::screen().height());
}

TEST_F(StartUpTest, TheAdministrationButtonAndTheAboutPictureOpenTheirWindowsModal)
{
    ASSERT_FALSE(start());
    auto& w = f();
    w.Picture1.set_picture(forms::Picture("logo.png", 85, 62));
    ASSERT_TRUE(w.Command21.visible()); // the site's account is an administrator

    std::string adminLogo;
    driver.on_modal("frmAdmin", [&](forms::Form& admin) {
        adminLogo = forms::instance<settings::frmAdmin>().Picture1.picture().path();
        admin.hide();
    });
    w.Command21.user_click();
    driver.on_modal("frmAbout", [](forms::Form& about) { about.press_key(forms::vbKeyEscape); });
    w.Picture5.user_click();

    EXPECT_EQ(driver.modal_windows_shown(), (std::vector<std::string> { "frmAdmin", "frmAbout" }));
    EXPECT_EQ(adminLogo, "logo.png");
}

template<typename Window>
bool is(forms::Form& window)
{
    return dynamic_cast<Window*>(&window) != nullptr;
}

// Each of the main window's item buttons (and the pop-up's image browser)
// opens its subsystem's own window, not a stub one, whichever subsystem
// connected last.
TEST_F(StartUpTest, TheItemButtonsOpenTheWindowsOfTheirSubsystems)
{
    add_item("P-100", "CIRCULATION PUMP", "MAIN PLANT");
    add_item("AHU-01", "AIR HANDLING UNIT", "MAIN PLANT");
    execute(equipment_db(), "UPDATE Equip SET ParentItem = 'AHU-01' WHERE e_ID = 'P-100'");
    ASSERT_FALSE(start("P-100: CIRCULATION PUMP"));
    auto& w = f();
    ASSERT_EQ(w.Text1.text(), "P-100");
    ASSERT_FALSE(vb::Trim(w.Combo17.text()).empty());
    struct Case {
        forms::Control* control;
        bool popupEntry; // chosen from the pop-up menu, never clicked on screen
        const char* window;
        bool (*isReal)(forms::Form&);
    };
    const Case cases[] = {
        { &w.Command48, false, "frmZoom", is<views::frmZoom> },
        { &w.Command31, false, "frmMainClip", is<views::frmMainClip> },
        { &w.Command19, false, "frmSearch", is<views::frmSearch> },
        { &w.Command49, false, "frmEquipDetail", is<views::frmEquipDetail> },
        { &w.Command12, false, "frmAttach", is<attachments::frmAttach> },
        { &w.imgSearch, true, "frmPicSearch", is<attachments::frmPicSearch> },
        { &w.Command47, false, "frmHierarchy", is<listing::frmHierarchy> },
        { &w.Command44, false, "frmRepQuery", is<reports::frmRepQuery> },
    };
    for (const Case& c : cases) {
        bool real = false;
        driver.on_modal(c.window, [&](forms::Form& window) {
            real = c.isReal(window);
            window.unload();
        });
        if (c.popupEntry)
            c.control->fire_click();
        else
            EXPECT_TRUE(c.control->user_click()) << c.window;
        EXPECT_TRUE(real) << c.window;
        ASSERT_FALSE(driver.modal_windows_shown().empty());
        EXPECT_EQ(driver.modal_windows_shown().back(), c.window);
    }
    EXPECT_EQ(driver.modal_windows_shown().size(), std::size(cases));
}

// A region and a preferred format that disagree end the program before the
// upgrade, with the main window never shown.
TEST_F(StartUpTest, ADateFormatMismatchEndsTheProgramBeforeTheUpgrade)
{
    services::state().flags.gDateFormat = "mm/dd/yyyy";
    execute(equipment_db(), "DELETE FROM Keys WHERE [Key] = 'V50'");
    ASSERT_TRUE(start());
    EXPECT_EQ(box_titles(), std::vector<std::string> { "Date Formatting Error" });
    EXPECT_EQ(driver.last_box().icon, forms::vbCritical);
    EXPECT_EQ(driver.last_box().text,
        "The Keldor as detected a difference between your regional settings and your preferred date format.\r\n"
        "Please change the preferred date format setting within your Mivo Console to match your regional "
        "settings.");
    EXPECT_FALSE(f().visible());
    EXPECT_EQ(rows_in(equipment_db(), "SELECT * FROM Keys WHERE [Key] = 'V50'"), 0);
}

}
}

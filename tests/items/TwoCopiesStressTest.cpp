// Two copies of the program on one site, as two processes driving the main
// window and the windows it opens: item saves and deletes, template value
// saves and attachment list saves of the same and of different items,
// administration saves of the same options and mail settings saves turning
// the same switch, interleaved. Every successful save must count, a deleted item must stay deleted with nothing written
// for it afterwards, and the files must stay sound. The copies start together,
// and end with one forced overlap of each kind of save, so every run meets
// each conflict at least once and a check that let a stale save through fails.

#include "ItemImport.h"
#include "ItemsFixture.h"
#include "alerts/frmMailConfig.h"
#include "attachments/Attachments.h"
#include "attachments/AttachmentEntry.h"
#include "attachments/ConnectAttachments.h"
#include "attachments/frmAttach.h"
#include "listing/RefreshListing.h"
#include "platform/forms/Windows.h"
#include "platform/vb/PathResolver.h"
#include "platform/vb/Strings.h"
#include "settings/LoadAdminOptions.h"
#include "settings/SaveAdminOptions.h"
#include "settings/frmAdmin.h"
#include "templates/ConnectTemplates.h"
#include "templates/TemplateRows.h"
#include "templates/TemplateWindow.h"
#include "templates/frmTemplate.h"
#include "transfer/ConnectTransfer.h"

#include <poll.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string_view>
#include <thread>

namespace items {
namespace {

using forms::FireEvents;
using testing::ItemsFixture;

constexpr int kRounds = 150;
constexpr int kItems = 6;

constexpr const char* kBackupPrefix = "/B/";

std::string item_id(int k) { return "S-" + std::to_string(k); }

// An item only the forced overlaps at the end touch.
const std::string kOverlapItem = "OVERLAP";

constexpr const char* kSaveKinds[] = { "item", "values", "attachments", "admin", "mail" };

// An import file: its lines but one are new items, and the line in the
// middle is one the database refuses to store, so each run shows one
// failure box.
constexpr int kImportLines = 12;
constexpr int kBadImportLine = 6;
const std::string kImportBoxTitle = "KD156 : Update Failed";
const std::string kRefusedImportLine = "REFUSED";

std::string import_line(const std::string& id)
{
    std::string line = id;
    for (int field = 2; field <= 45; ++field)
        line += "\xB7";
    return line + "\r\n";
}

enum class CopyRole { First, Second };

double seconds_now()
{
    // The monotonic clock is one for every process of the machine.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The two pipes between the copies, seen from one of them: it tells the
// other where it is and hears where the other is. A copy that hears
// nothing for a minute gives up, and the test fails on its exit status.
class Partner {
public:
    Partner(int tell, int hear, std::vector<int> other_ends)
        : m_tell(tell)
        , m_hear(hear)
        , m_other_ends(std::move(other_ends))
    {
    }

    void close_other_ends()
    {
        for (int fd : m_other_ends)
            ::close(fd);
    }

    void tell()
    {
        const char step = 1;
        if (::write(m_tell, &step, 1) != 1)
            ::_exit(3);
    }

    void hear()
    {
        pollfd ready { m_hear, POLLIN, 0 };
        char step = 0;
        if (::poll(&ready, 1, 60'000) != 1 || ::read(m_hear, &step, 1) != 1)
            ::_exit(4);
    }

private:
    int m_tell;
    int m_hear;
    std::vector<int> m_other_ends;
};

bool is_count(const std::string& text)
{
    return !text.empty() && std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c); });
}

// The successful saves of one item, by kind.
struct Saves {
    int item { 0 };
    int values { 0 };
    int attachments { 0 };
};

class TwoCopiesStressTest : public ItemsFixture {
protected:
    // A site with the settings files as well: the program folder's
    // configuration, whose backup folder counts the administration saves,
    // and the data folder's settings file.
    TwoCopiesStressTest()
    {
        const auto program = root / "program";
        std::filesystem::create_directories(program);
        m_previousAppPath = vb::app_path();
        vb::set_app_path(program.string());
        const std::string config = (program / "qMain.mdb").string();
        schema::BuildConfigDatabase(config);
        auto db = dao::OpenDatabase(config);
        db.Execute("UPDATE eConfig SET ActiveDB = ?, BackupDB = ?", dao::dbFailOnError,
            { (root / "data").string(), std::string(kBackupPrefix) + "0" });
        db.Close();
        schema::BuildSettingsDatabase((root / "data" / "gESecdf.mdb").string());
        templates::ConnectTemplates();
        transfer::ConnectTransfer();
        attachments::ConnectAttachments();
        alerts::ConnectMailConfigWindow();
        services::state().account.gAccessLevel = "2";
        services::state().settings.gSettingsLoaded = true;
        sqlite3* equipment = nullptr;
        sqlite3_open(equipment_db().c_str(), &equipment);
        const std::string refuse = "CREATE TRIGGER refuse_line BEFORE INSERT ON Equip WHEN NEW.e_ID = '"
            + kRefusedImportLine + "' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END";
        EXPECT_EQ(sqlite3_exec(equipment, refuse.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(equipment);
    }
    ~TwoCopiesStressTest() override { vb::set_app_path(m_previousAppPath); }

    // What one copy saw: successful saves per item, items it deleted, and
    // saves refused because the other copy got there first.
    struct Outcome {
        std::map<std::string, Saves> saves;
        int adminSaves { 0 };
        int mailSaves { 0 };
        std::vector<std::string> deleted;
        std::map<std::string, int> conflicts; // by kind of save
        // When the copy's random rounds began and ended, on the clock both
        // copies share.
        double started { 0 };
        double ended { 0 };
        // Edits begun on an item whose fields showed no stored count: the
        // kept row and the shown values were read apart.
        int blank_edits { 0 };
        // Import runs, the failure boxes they showed, and whether a save of
        // this copy went through while an import box of the other waited.
        int imports { 0 };
        int import_boxes { 0 };
        bool saved_while_import_box_waited { false };
    };

    // Counts a save by the box it ended with.
    void count(std::string_view kind, int& saves, Outcome& outcome, bool saved) const
    {
        if (saved)
            ++saves;
        else if (last_box() == "Changed by Another User")
            ++outcome.conflicts[std::string(kind)];
    }

    // What runs between a window's load and its save: a random pause, or
    // the step of the forced overlap.
    using BeforeSave = std::function<void()>;

    static BeforeSave pause(std::mt19937& random)
    {
        return [&random] { std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500)); };
    }

    // The item's count in its description, one up.
    void save_item(const std::string& id, const BeforeSave& before_save, Outcome& outcome)
    {
        const std::string shown = vb::Trim(f.Text2.text());
        if (!is_count(shown)) {
            ++outcome.blank_edits;
            return;
        }
        f.Text2.set_text(std::to_string(std::stol(shown) + 1), FireEvents::Yes);
        before_save();
        f.Command26.fire_click();
        count("item", outcome.saves[id].item, outcome, last_box() == "Success");
    }

    // The count in the item's first template value, one up.
    void save_template_values(const std::string& id, const BeforeSave& before_save, Outcome& outcome)
    {
        driver.on_modal("frmTemplate", [&](forms::Form& form) {
            auto& w = static_cast<templates::frmTemplate&>(form);
            w.Command4.user_click();
            const std::string shown = vb::Trim(w.ValueBox(1).text());
            w.ValueBox(1).set_text(std::to_string(shown.empty() ? 1 : std::stol(shown) + 1), FireEvents::Yes);
            before_save();
            w.Command1.user_click();
            if (w.loaded())
                w.unload();
        });
        templates::OpenTemplateWindow(f.Combo18.text(), templates::TemplateOpening::View);
        count("values", outcome.saves[id].values, outcome, last_box() == "Success");
    }

    // One more entry on the item's attachment list.
    void save_attachments(const std::string& id, const BeforeSave& before_save, Outcome& outcome)
    {
        bool saved = false;
        driver.on_modal("frmAttach", [&](forms::Form& form) {
            auto& w = static_cast<attachments::frmAttach&>(form);
            const std::string name = "A" + std::to_string(w.TV1.count() + 1);
            w.TV1.add("", attachments::EntryText(name, "/DOCS/" + name + ".PDF"), attachments::KindKey(6));
            before_save();
            w.Command26.fire_click();
            saved = !w.loaded();
            if (w.loaded())
                w.Command25.fire_click();
        });
        attachments::ShowAttachments(true);
        count("attachments", outcome.saves[id].attachments, outcome, saved);
    }

    // The count in the backup folder, one up; a refused save reloads the
    // options, as a user told to reload would.
    void save_options(const BeforeSave& before_save, Outcome& outcome)
    {
        settings::frmAdmin& a = forms::instance<settings::frmAdmin>();
        const std::string shown = vb::Mid(vb::Trim(a.Text2.text()), 4);
        if (!is_count(shown)) {
            ++outcome.blank_edits;
            return;
        }
        a.Text2.set_text(kBackupPrefix + std::to_string(std::stol(shown) + 1), FireEvents::Yes);
        before_save();
        settings::SaveAdminOptions();
        count("admin", outcome.adminSaves, outcome, last_box() == "Success");
        if (last_box() != "Success")
            settings::LoadAdminOptions();
    }

    // Turns the mail switch over from what this copy shows; a refused save
    // reloads the options, as a user told to reload would.
    void save_mail_switch(const BeforeSave& before_save, Outcome& outcome)
    {
        bool saved = false;
        driver.on_modal("frmMailConfig", [&](forms::Form& form) {
            auto& w = static_cast<alerts::frmMailConfig&>(form);
            w.Check1.set_value(w.Check1.value() == 1 ? 0 : 1, FireEvents::Yes);
            before_save();
            w.cmdSave.fire_click();
            saved = !w.loaded();
            if (w.loaded())
                w.cmdClose.fire_click();
        });
        alerts::ShowMailConfig({}, {});
        count("mail", outcome.mailSaves, outcome, saved);
        if (!saved)
            settings::LoadAdminOptions();
    }

    bool choose(const std::string& id)
    {
        for (int i = 0; i < f.List1.list_count(); ++i)
            if (f.List1.list(i).starts_with(id + ":")) {
                f.List1.set_list_index(i, FireEvents::Yes);
                return true;
            }
        return false;
    }

    std::string last_box() const { return driver.boxes().empty() ? "" : driver.boxes().back().title; }

    // One copy's work; runs in a child process.
    Outcome run_copy(unsigned seed, CopyRole role, Partner& partner)
    {
        Outcome outcome;
        std::mt19937 random(seed);
        settings::LoadAdminOptions();
        partner.tell();
        partner.hear(); // both copies start their rounds together
        outcome.started = seconds_now();
        for (int round = 0; round < kRounds; ++round)
            random_round(random, role, outcome);
        outcome.ended = seconds_now();
        for (const char* kind : kSaveKinds)
            overlap(kind, role, partner, outcome);
        overlap_import(role, partner, outcome);
        return outcome;
    }

    void random_round(std::mt19937& random, CopyRole role, Outcome& outcome)
    {
        driver.clear_boxes();
        // Deletes are rare, so most items live long enough to be raced.
        const unsigned kind = random() % 42;
        if (kind >= 40) {
            import_round(random, role, outcome);
            return;
        }
        if (kind < 4) {
            save_options(pause(random), outcome);
            return;
        }
        if (kind >= 38) {
            save_mail_switch(pause(random), outcome);
            return;
        }
        listing::RefreshListing();
        const std::string id = item_id(static_cast<int>(random() % kItems));
        if (!choose(id))
            return; // deleted by now
        if (kind == 4) {
            if (!edit_state().gLoadedItem.loaded() || !f.Picture9.visible())
                return; // no question would take the answer
            driver.answer(forms::vbYes);
            f.Command3.fire_click();
            if (last_box() == "Success")
                outcome.deleted.push_back(id);
            return;
        }
        if (!begin_edit())
            return;
        if (kind < 20)
            save_item(id, pause(random), outcome);
        else if (kind < 30)
            save_template_values(id, pause(random), outcome);
        else
            save_attachments(id, pause(random), outcome);
        end_edit();
    }

    // EDIT on the item chosen in the listing.
    bool begin_edit()
    {
        f.Command4.fire_click();
        return mainwindow::edit_mode_state().gEditMode == "EDIT";
    }

    void end_edit()
    {
        if (mainwindow::edit_mode_state().gEditMode == "EDIT")
            f.Command25.fire_click();
    }

    // One save of the kind by each copy over the same loaded record: both
    // load, the first saves, then the second, which must be refused.
    void overlap(std::string_view kind, CopyRole role, Partner& partner, Outcome& outcome)
    {
        driver.clear_boxes();
        bool stepped = false;
        const BeforeSave step = [&] {
            stepped = true;
            partner.tell(); // loaded
            partner.hear(); // the other copy loaded too
            if (role == CopyRole::Second)
                partner.hear(); // the first copy saved
        };
        if (kind == "admin" || kind == "mail") {
            settings::LoadAdminOptions();
            if (kind == "admin")
                save_options(step, outcome);
            else
                save_mail_switch(step, outcome);
        } else {
            listing::RefreshListing();
            if (choose(kOverlapItem) && begin_edit()) {
                if (kind == "item")
                    save_item(kOverlapItem, step, outcome);
                else if (kind == "values")
                    save_template_values(kOverlapItem, step, outcome);
                else
                    save_attachments(kOverlapItem, step, outcome);
            }
            end_edit();
        }
        if (!stepped)
            step(); // keeps the two copies in step; the missing conflict fails the test
        if (role == CopyRole::First)
            partner.tell(); // saved
    }

    static std::string import_prefix(CopyRole role) { return role == CopyRole::First ? "I1-" : "I2-"; }

    // Imports a file of its own; the failure box of its bad line waits as
    // long as `at_box` takes.
    void import_file(const std::string& prefix, const std::function<void()>& at_box, Outcome& outcome)
    {
        const std::string path = (root / (prefix + "import.txt")).string();
        std::ofstream out(path, std::ios::binary);
        for (int n = 1; n <= kImportLines; ++n)
            out << import_line(n == kBadImportLine ? kRefusedImportLine : prefix + std::to_string(n));
        out.close();
        driver.answer_with([&](const forms::MessageBoxRequest& box) {
            if (box.title == kImportBoxTitle)
                at_box();
            return forms::vbOK;
        });
        keldor::testing::ImportItemsFrom(path);
        ++outcome.imports;
        outcome.import_boxes += static_cast<int>(std::ranges::count_if(
            driver.boxes(), [](const forms::ScriptedDriver::Box& box) { return box.title == kImportBoxTitle; }));
    }

    // The failure box waits a moment, as a user reads it; meanwhile the
    // other copy goes on saving.
    void import_round(std::mt19937& random, CopyRole role, Outcome& outcome)
    {
        const int wait_ms = static_cast<int>(random() % 20);
        import_file(import_prefix(role) + std::to_string(outcome.imports) + "-",
            [wait_ms] { std::this_thread::sleep_for(std::chrono::milliseconds(wait_ms)); }, outcome);
    }

    // The first copy's import shows its failure box; while the box waits,
    // the second copy saves an item, which must go through.
    void overlap_import(CopyRole role, Partner& partner, Outcome& outcome)
    {
        driver.clear_boxes();
        bool stepped = false;
        if (role == CopyRole::First) {
            import_file(import_prefix(role) + "overlap-",
                [&] {
                    stepped = true;
                    partner.tell(); // the box waits
                    partner.hear(); // the other copy has saved
                },
                outcome);
            if (!stepped) { // keeps the copies in step; the missing save fails the test
                partner.tell();
                partner.hear();
            }
            return;
        }
        listing::RefreshListing();
        if (choose(kOverlapItem) && begin_edit()) {
            save_item(kOverlapItem, [&] { stepped = true; partner.hear(); }, outcome);
            outcome.saved_while_import_box_waited = stepped && last_box() == "Success";
        }
        end_edit();
        if (!stepped)
            partner.hear();
        partner.tell();
    }

    pid_t start_copy(unsigned seed, CopyRole role, Partner partner, const std::string& report)
    {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        // The child: its own copy of the program's state, its own connections.
        partner.close_other_ends();
        const Outcome outcome = run_copy(seed, role, partner);
        std::ofstream out(report);
        out << outcome.blank_edits << " " << outcome.adminSaves << " " << outcome.mailSaves << " " << outcome.started
            << " " << outcome.ended << "\n";
        for (const auto& [kind, n] : outcome.conflicts)
            out << "conflict " << kind << " " << n << " 0 0\n";
        for (const auto& [id, n] : outcome.saves)
            out << "save " << id << " " << n.item << " " << n.values << " " << n.attachments << "\n";
        for (const auto& id : outcome.deleted)
            out << "delete " << id << " 0 0 0\n";
        out << "import " << import_prefix(role) << " " << outcome.imports << " " << outcome.import_boxes << " "
            << outcome.saved_while_import_box_waited << "\n";
        out.close();
        ::_exit(out ? 0 : 1);
    }

    static bool wait_for(pid_t pid, std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == pid)
                return WIFEXITED(status) && WEXITSTATUS(status) == 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return false;
    }

    std::string count_of(const std::string& sql, const std::string& id)
    {
        auto db = dao::OpenDatabase(equipment_db());
        auto rs = db.OpenRecordset(sql, { id });
        const std::string n = rs.Eof() ? "" : vb::text_of(rs.Fields(0L).Value());
        db.Close();
        return n;
    }

    std::string m_previousAppPath;
};

void expect_sound(const std::string& file)
{
    SCOPED_TRACE(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

TEST_F(TwoCopiesStressTest, NoSaveIsLostAndNoDeletedItemComesBack)
{
    execute("INSERT INTO UTemplate (uTemplate, FieldNum, FieldTitle) VALUES ('PUMPS', ?, 'COUNT')",
        { templates::FieldNumberOfRow(1) });
    execute("INSERT INTO eTemplate (etName) VALUES ('PUMPS')");
    execute("UPDATE Keys SET Val = 'NO' WHERE Key = 'CNFBYP'");
    std::vector<std::string> ids;
    for (int k = 0; k < kItems; ++k)
        ids.push_back(item_id(k));
    ids.push_back(kOverlapItem);
    for (const std::string& id : ids)
        insert({ { "e_ID", id }, { "e_Desc", "0" }, { "e_Cat", "GENERAL" }, { "eTemplate", "PUMPS" } });
    services::state().keys.gBypassConfirm = false;
    start_up();
    // A lock held by the other copy for longer than the busy wait fails
    // one try; the save is then reported as failed, never as done.
    vb::retry_state().gRetryLimit = 3;

    const std::string reports[] = { (root / "copy-1.txt").string(), (root / "copy-2.txt").string() };
    int first_to_second[2];
    int second_to_first[2];
    ASSERT_EQ(::pipe(first_to_second), 0);
    ASSERT_EQ(::pipe(second_to_first), 0);
    const std::vector<int> all_ends { first_to_second[0], first_to_second[1], second_to_first[0], second_to_first[1] };
    const pid_t first = start_copy(11, CopyRole::First,
        Partner(first_to_second[1], second_to_first[0], { first_to_second[0], second_to_first[1] }), reports[0]);
    const pid_t second = start_copy(29, CopyRole::Second,
        Partner(second_to_first[1], first_to_second[0], { second_to_first[0], first_to_second[1] }), reports[1]);
    for (int fd : all_ends)
        ::close(fd);
    ASSERT_TRUE(wait_for(first, std::chrono::seconds(120)));
    ASSERT_TRUE(wait_for(second, std::chrono::seconds(120)));

    std::map<std::string, Saves> saves;
    std::map<std::string, int> deletions;
    std::map<std::string, int> conflicts;
    int adminSaves = 0;
    int mailSaves = 0;
    std::map<std::string, Saves> imports; // by the copy's prefix: runs, failure boxes, saved while one waited
    double last_start = 0;
    double first_end = std::numeric_limits<double>::max();
    for (const std::string& report : reports) {
        std::ifstream in(report);
        int blank_edits = 0;
        int admin = 0;
        int mail = 0;
        double started = 0;
        double ended = 0;
        ASSERT_TRUE(in >> blank_edits >> admin >> mail >> started >> ended);
        adminSaves += admin;
        mailSaves += mail;
        last_start = std::max(last_start, started);
        first_end = std::min(first_end, ended);
        EXPECT_EQ(blank_edits, 0) << "a window opened for editing showed none of its stored values";
        std::string kind;
        std::string id;
        Saves s;
        while (in >> kind >> id >> s.item >> s.values >> s.attachments) {
            if (kind == "conflict") {
                conflicts[id] += s.item;
                continue;
            }
            if (kind == "delete") {
                ++deletions[id];
                continue;
            }
            if (kind == "import") {
                imports[id] = s;
                continue;
            }
            saves[id].item += s.item;
            saves[id].values += s.values;
            saves[id].attachments += s.attachments;
        }
    }
    // Each kind of save ran and stored.
    Saves total;
    for (const auto& [id, n] : saves) {
        total.item += n.item;
        total.values += n.values;
        total.attachments += n.attachments;
    }
    EXPECT_GT(total.item, 0);
    EXPECT_GT(total.values, 0);
    EXPECT_GT(total.attachments, 0);
    EXPECT_GT(adminSaves, 0);
    EXPECT_GT(mailSaves, 0);
    // The copies raced: their rounds overlapped in time, and each kind of
    // save was refused at least once over the other copy's change.
    EXPECT_LT(last_start, first_end);
    for (const char* kind : kSaveKinds)
        EXPECT_GT(conflicts[kind], 0) << kind;
    // Every import stored each of its good lines, its failure box showed
    // once, and a save went through while the first copy's box waited.
    for (const CopyRole role : { CopyRole::First, CopyRole::Second }) {
        const std::string prefix = import_prefix(role);
        SCOPED_TRACE(prefix);
        const Saves& runs = imports[prefix];
        EXPECT_GT(runs.item, 1);
        EXPECT_EQ(runs.values, runs.item);
        EXPECT_EQ(count_of("SELECT COUNT(*) FROM Equip WHERE Left(e_ID, 3) = ?", prefix),
            std::to_string(runs.item * (kImportLines - 1)));
    }
    EXPECT_EQ(imports[import_prefix(CopyRole::Second)].attachments, 1)
        << "the second copy could not save while the first copy's import box waited";
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        const std::string attached = count_of("SELECT COUNT(*) FROM eAttach WHERE eID = ?", id);
        const std::string value = count_of("SELECT FieldValue FROM TemplateValue WHERE eID = ? AND FieldNum = '"
                + templates::FieldNumberOfRow(1) + "'",
            id);
        if (deletions[id] > 0) {
            EXPECT_EQ(deletions[id], 1);
            EXPECT_TRUE(rows_of(id).empty());
            EXPECT_EQ(attached, "0"); // nothing written for it after its delete
            EXPECT_EQ(value, "");
        } else {
            EXPECT_EQ(stored(id, "e_Desc"), std::to_string(saves[id].item));
            EXPECT_EQ(value, saves[id].values == 0 ? "" : std::to_string(saves[id].values));
            EXPECT_EQ(attached, std::to_string(saves[id].attachments));
        }
    }
    auto config = dao::OpenDatabase((root / "program" / "qMain.mdb").string());
    EXPECT_EQ(vb::text_of(config.OpenRecordset("SELECT BackupDB FROM eConfig").Fields(0L).Value()),
        kBackupPrefix + std::to_string(adminSaves));
    config.Close();
    // Each save turned the switch over from what its copy saw: a save over
    // a change it had not seen would have left it as it was.
    EXPECT_EQ(count_of("SELECT Val FROM Keys WHERE Key = ?", "DISABLML"), mailSaves % 2 == 1 ? "1" : "0");
    expect_sound(equipment_db());
    expect_sound((root / "data" / "gESecdf.mdb").string());
    for (const auto& [kind, n] : conflicts)
        RecordProperty(kind + "_conflicts", n);
    RecordProperty("item_saves", total.item);
    RecordProperty("value_saves", total.values);
    RecordProperty("attachment_saves", total.attachments);
    RecordProperty("admin_saves", adminSaves);
    RecordProperty("mail_saves", mailSaves);
    RecordProperty("imports", imports[import_prefix(CopyRole::First)].item + imports[import_prefix(CopyRole::Second)].item);
}

}
}

// Two copies of the program on one site, as two processes driving the main
// window: saves and deletes of the same and of different items, interleaved.
// Every successful save must count, a deleted item must stay deleted, and
// the file must stay sound.

#include "ItemsFixture.h"
#include "listing/RefreshListing.h"
#include "platform/vb/Strings.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <random>
#include <thread>

namespace items {
namespace {

using forms::FireEvents;
using testing::ItemsFixture;

constexpr int kRounds = 150;
constexpr int kItems = 6;

std::string item_id(int k) { return "S-" + std::to_string(k); }

class TwoCopiesStressTest : public ItemsFixture {
protected:
    // What one copy saw: successful saves per item, items it deleted, and
    // saves refused because the other copy got there first.
    struct Outcome {
        std::map<std::string, int> saves;
        std::vector<std::string> deleted;
        int conflicts { 0 };
        // Edits begun on an item whose fields showed no stored count: the
        // kept row and the shown values were read apart.
        int blank_edits { 0 };
    };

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
    Outcome run_copy(unsigned seed)
    {
        Outcome outcome;
        std::mt19937 random(seed);
        for (int round = 0; round < kRounds; ++round) {
            driver.clear_boxes();
            listing::RefreshListing();
            const std::string id = item_id(static_cast<int>(random() % kItems));
            if (!choose(id))
                continue; // deleted by now
            const bool remove = random() % 10 == 0;
            if (remove) {
                if (!edit_state().gLoadedItem.loaded() || !f.Picture9.visible())
                    continue; // no question would take the answer
                driver.answer(forms::vbYes);
                f.Command3.fire_click();
                if (last_box() == "Success")
                    outcome.deleted.push_back(id);
                continue;
            }
            f.Command4.fire_click();
            if (mainwindow::edit_mode_state().gEditMode != "EDIT")
                continue;
            const std::string shown = vb::Trim(f.Text2.text());
            if (shown.empty() || !std::ranges::all_of(shown, [](unsigned char c) { return std::isdigit(c); })) {
                ++outcome.blank_edits;
                f.Command25.fire_click();
                continue;
            }
            const long count = std::stol(shown);
            f.Text2.set_text(std::to_string(count + 1), FireEvents::Yes);
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
            f.Command26.fire_click();
            if (last_box() == "Success")
                ++outcome.saves[id];
            else if (last_box() == "Changed by Another User")
                ++outcome.conflicts;
            if (mainwindow::edit_mode_state().gEditMode == "EDIT")
                f.Command25.fire_click();
        }
        return outcome;
    }

    pid_t start_copy(unsigned seed, const std::string& report)
    {
        const pid_t pid = ::fork();
        if (pid != 0)
            return pid;
        // The child: its own copy of the program's state, its own connections.
        const Outcome outcome = run_copy(seed);
        std::ofstream out(report);
        out << outcome.conflicts << " " << outcome.blank_edits << "\n";
        for (const auto& [id, n] : outcome.saves)
            out << "save " << id << " " << n << "\n";
        for (const auto& id : outcome.deleted)
            out << "delete " << id << " 0\n";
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
};

TEST_F(TwoCopiesStressTest, NoSaveIsLostAndNoDeletedItemComesBack)
{
    for (int k = 0; k < kItems; ++k)
        insert({ { "e_ID", item_id(k) }, { "e_Desc", "0" }, { "e_Cat", "GENERAL" } });
    services::state().keys.gBypassConfirm = false;
    start_up();
    // A lock held by the other copy for longer than the busy wait fails
    // one try; the save is then reported as failed, never as done.
    vb::retry_state().gRetryLimit = 3;

    const std::string reports[] = { (root / "copy-1.txt").string(), (root / "copy-2.txt").string() };
    const pid_t first = start_copy(11, reports[0]);
    const pid_t second = start_copy(29, reports[1]);
    ASSERT_TRUE(wait_for(first, std::chrono::seconds(120)));
    ASSERT_TRUE(wait_for(second, std::chrono::seconds(120)));

    std::map<std::string, int> saves;
    std::map<std::string, int> deletions;
    int conflicts = 0;
    for (const std::string& report : reports) {
        std::ifstream in(report);
        int n = 0;
        int blank_edits = 0;
        ASSERT_TRUE(in >> n >> blank_edits);
        conflicts += n;
        EXPECT_EQ(blank_edits, 0) << "an item opened for editing showed none of its stored values";
        std::string kind;
        std::string id;
        while (in >> kind >> id >> n)
            (kind == "save" ? saves[id] += n : ++deletions[id]);
    }
    for (int k = 0; k < kItems; ++k) {
        const std::string id = item_id(k);
        SCOPED_TRACE(id);
        if (deletions[id] > 0) {
            EXPECT_EQ(deletions[id], 1);
            EXPECT_TRUE(rows_of(id).empty());
        } else {
            EXPECT_EQ(stored(id, "e_Desc"), std::to_string(saves[id]));
        }
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(equipment_db().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
    RecordProperty("conflicts", conflicts);
}

}
}

// Another program puts a view, or another object that is no table, under
// the name of a table the program keeps for itself in the equipment file
// (its journal of changes, its outbox). A copy that runs goes on saving and
// deleting; the next start makes the table what it must be before any
// change, and a SAVE and a DEL go through there too, each with its line in
// the host log.

#include "StartUpFixture.h"

#include "stand-ins/hostlib/clsMivo.h"
#include "support/StraightSql.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace startup::testing {
namespace {

class HiddenTablesStartTest : public StartUpFixture {
protected:
    void forge(const std::string& sql) { ASSERT_EQ(test_support::straight_sql(equipment_db(), sql), "") << sql; }
    std::string type_of(const std::string& name)
    {
        return test_support::straight_text(
            equipment_db(), "SELECT group_concat(type) FROM sqlite_master WHERE name = '" + name + "' COLLATE NOCASE");
    }

    // EDIT, a new description, SAVE; then DEL of another item, answered Yes.
    void save_and_delete(const std::string& saved, const std::string& description, const std::string& deleted)
    {
        driver.clear_boxes();
        select_item(saved);
        f().Command4.user_click(); // EDIT
        f().Text2.set_text(description, forms::FireEvents::Yes);
        f().Command26.user_click(); // SAVE
        select_item(deleted);
        driver.answer(forms::vbYes);
        f().Command3.user_click(); // DEL
        EXPECT_EQ(box_titles(), (std::vector<std::string> { "Success", "Confirm", "Success" }));
        EXPECT_EQ(log_texts_since(m_logged), (std::vector<std::string> { "Updated record: " + saved + ": " + description,
                                                 "Deleted record: " + deleted }));
        m_logged = log_texts_since(0).size();
    }

    // The texts of the host log's lines from the n-th on.
    std::vector<std::string> log_texts_since(std::size_t n)
    {
        std::vector<std::string> texts;
        std::ifstream in(site.log() / standins::kHostLogFile);
        for (std::string line; std::getline(in, line);) {
            std::string text = line.substr(line.rfind('\t') + 1);
            if (text.ends_with(" (Keldor)"))
                text.resize(text.size() - std::string(" (Keldor)").size());
            texts.push_back(text);
        }
        return { texts.begin() + static_cast<std::ptrdiff_t>(std::min(n, texts.size())), texts.end() };
    }

    std::size_t m_logged = 0;
};

TEST_F(HiddenTablesStartTest, AViewUnderAHiddenTablesNameFailsNoSaveOrDeleteNowOrAfterTheNextStart)
{
    struct Case {
        const char* table;
        std::string view;
    };
    const std::vector<Case> cases {
        { "_keldor_changes", "DROP TABLE _keldor_changes; CREATE VIEW _keldor_changes AS SELECT 1 AS seq" },
        { "_keldor_outbox", "DROP TABLE IF EXISTS _keldor_outbox; CREATE VIEW _keldor_outbox AS SELECT 1 AS id" },
    };
    for (int n = 1; n <= 8; ++n)
        add_item("EQ-" + std::to_string(n), "PUMP");
    ASSERT_FALSE(start());
    m_logged = log_texts_since(0).size();
    int item = 0;
    const auto next = [&] { return "EQ-" + std::to_string(++item); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        forge(c.view);
        const std::string saved = next();
        save_and_delete(saved, "SAVED WHILE RUNNING", next());
        EXPECT_EQ(type_of(c.table), "table");

        forge(c.view);
        ASSERT_FALSE(start());
        EXPECT_EQ(type_of(c.table), "table") << "made by the start";
        m_logged = log_texts_since(0).size();
        const std::string savedAfter = next();
        save_and_delete(savedAfter, "SAVED AFTER A START", next());
    }
}

}
}

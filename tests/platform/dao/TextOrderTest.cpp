#include "platform/dao/TextOrder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <string>

namespace {

// The order told in code must be the engine's own for a text column, since
// a list sorted in code keeps the ties of a list read through an index.
int engine_order(sqlite3* db, const std::string& a, const std::string& b)
{
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT (?1 COLLATE NOCASE > ?2) - (?1 COLLATE NOCASE < ?2)", -1, &query, nullptr);
    sqlite3_bind_text(query, 1, a.data(), static_cast<int>(a.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(query, 2, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    sqlite3_step(query);
    const int order = sqlite3_column_int(query, 0);
    sqlite3_finalize(query);
    return order;
}

int sign(int value) { return (value > 0) - (value < 0); }

TEST(TextOrderTest, OrdersTextsAsTheEnginesCaseBlindColumnsDo)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Letters of both cases, the signs between the two alphabets, blanks,
    // digits, bytes above ASCII (é, É), and texts that begin one another.
    const std::string pieces[] = { "a", "A", "z", "Z", "[", "_", "`", "~", " ", "0", "9", "@", "\xC3\xA9", "\xC3\x89" };
    std::mt19937 random(78);
    const auto text = [&] {
        std::string made;
        for (auto n = random() % 4; n > 0; --n)
            made += pieces[random() % std::size(pieces)];
        return made;
    };
    for (int i = 0; i < 5000; ++i) {
        const std::string a = text();
        const std::string b = random() % 4 ? text() : a + text();
        ASSERT_EQ(sign(dao::text_order_compare(a, b)), engine_order(db, a, b)) << '"' << a << "\" \"" << b << '"';
    }
    sqlite3_close(db);
}

}

#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dao/Database.h"

namespace test_support {

// The statements the engine starts while it lives, on databases opened
// meanwhile: what a piece of work read, counted rather than timed.
class CountedStatements {
public:
    CountedStatements()
    {
        started().clear();
        dao::set_statement_watch(&note);
    }
    ~CountedStatements() { dao::set_statement_watch(nullptr); }
    CountedStatements(const CountedStatements&) = delete;
    CountedStatements& operator=(const CountedStatements&) = delete;

    void clear() { started().clear(); }

    // The statements that read `table` (in any case, its name quoted or
    // not); `whole`: only those that read it without a condition.
    int reading(std::string_view table, bool whole = false) const
    {
        const std::string from = "from " + plain(table);
        return static_cast<int>(std::count_if(started().begin(), started().end(), [&](const std::string& sql) {
            const auto at = sql.find(from);
            if (at == std::string::npos || !is_name_end(sql, at + from.size()))
                return false;
            return !whole || sql.find(" where ", at) == std::string::npos;
        }));
    }

    // The statements whose text holds `part` (lower case, names unquoted).
    int containing(std::string_view part) const
    {
        return static_cast<int>(std::count_if(started().begin(), started().end(),
            [&](const std::string& sql) { return sql.find(plain(part)) != std::string::npos; }));
    }

private:
    static std::vector<std::string>& started()
    {
        static std::vector<std::string> statements;
        return statements;
    }
    static void note(std::string_view sql) { started().push_back(plain(sql)); }

    // Lower case, without the quotes around names.
    static std::string plain(std::string_view sql)
    {
        std::string text;
        for (char c : sql)
            if (c != '"' && c != '[' && c != ']' && c != '`')
                text += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    static bool is_name_end(const std::string& sql, std::size_t at)
    {
        return at >= sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[at])) || sql[at] == '_');
    }
};

}

/*
 * Runs a test's act in the middle of a transaction by way of SQLite's statement trace. The first
 * instance registers an entry point that puts the trace on each connection opened afterwards, and
 * the trace callback finds the latest instance through active().
 */
#include "DuringTransaction.h"

#include <sqlite3.h>

#include <filesystem>

namespace {

DuringTransaction*& active()
{
    static DuringTransaction* hook = nullptr;
    return hook;
}

}

struct DuringTransactionWatch {
    static int on_statement(unsigned, void*, void* statement, void*)
    {
        DuringTransaction* hook = active();
        sqlite3* db = sqlite3_db_handle(static_cast<sqlite3_stmt*>(statement));
        // The trace also reports statements run outside a transaction, and those must not use up
        // the single act.
        if (!hook || hook->m_acted || sqlite3_txn_state(db, "main") == SQLITE_TXN_NONE)
            return 0;
        const char* file = sqlite3_db_filename(db, "main");
        std::error_code ignored;
        // Compares the files themselves, so two spellings of one path match; an error counts as no
        // match.
        if (!file || !std::filesystem::equivalent(file, hook->m_file, ignored))
            return 0;
        hook->m_acted = true; // before acting: the act's own statements must not act again
        hook->m_act();
        return 0;
    }

    static int watch_connection(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, on_statement, nullptr);
        return SQLITE_OK;
    }
};

DuringTransaction::DuringTransaction(const std::string& file, std::function<void()> act)
    : m_file(file)
    , m_act(std::move(act))
{
    // Registered once: SQLite keeps calling it for every new connection.
    [[maybe_unused]] static const int registered
        = sqlite3_auto_extension(reinterpret_cast<void (*)()>(DuringTransactionWatch::watch_connection));
    active() = this;
}

DuringTransaction::~DuringTransaction()
{
    // A later instance may have taken the place, and it must keep it.
    if (active() == this)
        active() = nullptr;
}

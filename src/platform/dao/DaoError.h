#pragma once

// Raising the layer's errors; private to platform/dao.

#include <string>
#include <string_view>

namespace dao::detail {

inline constexpr const char* kSourceEngine = "DAO.DBEngine";
inline constexpr const char* kSourceDatabase = "DAO.Database";
inline constexpr const char* kSourceRecordset = "DAO.Recordset";
inline constexpr const char* kSourceField = "DAO.Field";
inline constexpr const char* kSourceFields = "DAO.Fields";
inline constexpr const char* kSourceTableDefs = "DAO.TableDefs";
inline constexpr const char* kSourceQueryDefs = "DAO.QueryDefs";

[[noreturn]] void raise(long number, std::string description, const char* source = kSourceDatabase);

// What the engine itself said about a failure: its extended result code and
// its message.
struct EngineResult {
    int code;
    std::string_view message;
};

// Raises the DAO error an engine result was mapped to. The error's text is
// the one users and logs know; the engine's own code and message go with it
// as its detail, which the failure report writes to standard error.
[[noreturn]] void raise_mapped(
    const EngineResult& engine, long number, std::string description, const char* source = kSourceDatabase);

}

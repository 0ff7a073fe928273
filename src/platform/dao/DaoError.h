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

}

#pragma once

#include <vector>

#include "platform/vb/Variant.h"

namespace dao {

// Options of Execute. Without dbFailOnError a row that breaks a rule of the
// table (too long, zero-length where forbidden, a duplicate key) is dropped
// without an error, as Jet does; with it the whole statement is undone and
// the error raised.
inline constexpr long dbFailOnError = 128;

// Field types, numbered as DAO numbers them so stored or logged codes agree.
enum DataType : int {
    dbBoolean = 1,
    dbInteger = 3,
    dbLong = 4,
    dbDouble = 7,
    dbText = 10,
    dbMemo = 12,
};

// Values bound to the "?" placeholders of a statement, in order.
using Params = std::vector<vb::Variant>;

// Error numbers, Jet's where Jet has one, so failure reports read alike.
namespace errc {
constexpr long kObjectNotSet = 91;
constexpr long kInvalidOperation = 3219;
constexpr long kNoCurrentRecord = 3021;
constexpr long kUpdateWithoutEdit = 3020;
constexpr long kDuplicateKey = 3022;
constexpr long kFileNotFound = 3024;
// A full disk has the runtime's own number and text, as every other file
// the program writes names it, so that every report of it reads alike.
constexpr long kDiskFull = 61;
constexpr long kReadOnly = 3027;
constexpr long kNoTransaction = 3034;
constexpr long kDiskError = 3043;
constexpr long kInvalidPath = 3044;
constexpr long kFileInUse = 3045;
constexpr long kCannotOpenFile = 3051;
constexpr long kTooFewParameters = 3061;
constexpr long kSyntaxError = 3075;
constexpr long kTableExists = 3010;
constexpr long kObjectExists = 3012;
constexpr long kObjectNotFound = 3078;
constexpr long kUndefinedFunction = 3085;
constexpr long kInvalidStatement = 3129;
constexpr long kCharactersAfterEnd = 3142;
constexpr long kFieldTooSmall = 3163;
constexpr long kFieldNotUpdatable = 3164;
constexpr long kFieldDefinedTwice = 3191;
constexpr long kNoFieldDefined = 3264;
constexpr long kCannotExecuteSelect = 3065;
constexpr long kAmbiguousField = 3079;
constexpr long kRecordDeleted = 3167;
constexpr long kDatabaseExists = 3204;
constexpr long kLocked = 3218;
constexpr long kNotSupported = 3251;
constexpr long kInvalidFieldType = 3259;
constexpr long kItemNotFound = 3265;
constexpr long kInvalidPropertyValue = 3271;
constexpr long kZeroLength = 3315;
constexpr long kUnrecognizedFormat = 3343;
constexpr long kTableNotFound = 3376;
constexpr long kObjectClosed = 3420;
constexpr long kTypeMismatch = 3464;

// A failure of the file rather than of the statement's values: the same
// statement with any other values fails alike.
constexpr bool is_file_failure(long number)
{
    switch (number) {
    case kFileNotFound:
    case kDiskFull:
    case kReadOnly:
    case kNoTransaction:
    case kDiskError:
    case kInvalidPath:
    case kFileInUse:
    case kCannotOpenFile:
    case kLocked:
    case kUnrecognizedFormat:
        return true;
    default:
        return false;
    }
}
}

}

#pragma once

#include <exception>
#include <string>
#include <utility>

namespace vb {

// A run-time error as the rest of the system sees it: a number, the source
// that raised it and a description. Every layer raises this type, so a guarded
// block can record any failure the same way.
//
// An error mapped from what a lower engine said also carries that engine's
// own words (its detail): several engine results share one number and
// description, so only the detail tells which failure a report stands for.
// The detail is written where the failure is reported, never when it is
// raised: a failure that is skipped or retried away reaches nobody.
class Error : public std::exception {
public:
    Error(long number, std::string source, std::string description, std::string detail = {})
        : m_number(number)
        , m_source(std::move(source))
        , m_description(std::move(description))
        , m_detail(std::move(detail))
        , m_what(format_last_error())
    {
    }

    long number() const { return m_number; }
    const std::string& source() const { return m_source; }
    const std::string& description() const { return m_description; }
    const std::string& detail() const { return m_detail; } // empty when none

    // source ": " number ": " description, the form failure reports show.
    std::string format_last_error() const
    {
        return m_source + ": " + std::to_string(m_number) + ": " + m_description;
    }

    const char* what() const noexcept override { return m_what.c_str(); }

private:
    long m_number;
    std::string m_source;
    std::string m_description;
    std::string m_detail;
    std::string m_what;
};

// Error numbers the system relies on.
namespace errc {
constexpr long kOverflow = 6;
constexpr long kOutOfMemory = 7;
constexpr long kSubscriptOutOfRange = 9;
constexpr long kTypeMismatch = 13;
constexpr long kInvalidProcedureCall = 5;
constexpr long kFileNotFound = 53;
constexpr long kFileAlreadyExists = 58;
constexpr long kDiskFull = 61;
constexpr long kPermissionDenied = 70;
constexpr long kPathFileAccessError = 75;
constexpr long kPathNotFound = 76;
constexpr long kInvalidPropertyValue = 380;
constexpr long kObjectRequired = 424;
constexpr long kCannotCreateObject = 429;
}

[[noreturn]] void raise(long number, std::string description, std::string source = "Keldor");

// Runs one statement and skips it when it raises our Error, for code that must
// go on past a failing statement. Anything else (a logic fault, bad_alloc)
// is not swallowed. Returns whether the statement completed.
template<typename Statement>
bool skip_on_error(Statement&& statement)
{
    try {
        statement();
        return true;
    } catch (const Error&) {
        return false;
    }
}

}

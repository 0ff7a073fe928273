#include "platform/dao/DaoError.h"

#include "platform/vb/Error.h"

#include <sqlite3.h>

#include <iostream>
#include <sstream>

namespace dao::detail {

void raise(long number, std::string description, const char* source)
{
    throw vb::Error(number, source, std::move(description));
}

void raise_mapped(const EngineResult& engine, long number, std::string description, const char* source)
{
    // One write of the whole line, so lines of several threads never mix.
    std::ostringstream line;
    line << "keldor: SQLite result " << engine.code << " (" << sqlite3_errstr(engine.code) << "): " << engine.message
         << " -> " << source << ": " << number << ": " << description << '\n';
    std::cerr << line.str() << std::flush;
    raise(number, std::move(description), source);
}

}

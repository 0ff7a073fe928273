/*
 * Throws the layer's errors as vb::Error; one mapped from an engine result also carries SQLite's
 * code, its standard text and the engine's message as a detail apart from the description.
 */
#include "platform/dao/DaoError.h"

#include "platform/vb/Error.h"

#include <sqlite3.h>

#include <sstream>

namespace dao::detail {

void raise(long number, std::string description, const char* source)
{
    throw vb::Error(number, source, std::move(description));
}

void raise_mapped(const EngineResult& engine, long number, std::string description, const char* source)
{
    std::ostringstream detail;
    detail << "SQLite result " << engine.code << " (" << sqlite3_errstr(engine.code) << "): " << engine.message;
    throw vb::Error(number, source, std::move(description), detail.str());
}

}

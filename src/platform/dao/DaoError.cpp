#include "platform/dao/DaoError.h"

#include "platform/vb/Error.h"

namespace dao::detail {

void raise(long number, std::string description, const char* source)
{
    throw vb::Error(number, source, std::move(description));
}

}

/*
 * Throws an Error, turning raise's order (description, then source) into the constructor's
 * (source, then description).
 */
#include "platform/vb/Error.h"

namespace vb {

void raise(long number, std::string description, std::string source)
{
    throw Error(number, std::move(source), std::move(description));
}

}

/*
 * Hands the ending of the process to the forms driver.
 */
#include "addin/EndProgram.h"

#include "platform/forms/Driver.h"

namespace addin {

void EndProgram() { forms::end_program(); }

}

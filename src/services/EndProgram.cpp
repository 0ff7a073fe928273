/*
 * Passes the request to end the program to the forms driver.
 */
#include "services/EndProgram.h"

#include "platform/forms/Driver.h"

namespace services {

void EndProgram() { forms::end_program(); }

}

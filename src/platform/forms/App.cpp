/*
 * Holds the program's one App, built on the first call.
 */
#include "platform/forms/App.h"

namespace forms {

App& app()
{
    static App instance;
    return instance;
}

}

/*
 * Holds the one shared table of item-view operations, made with do-nothing defaults on first use.
 */
#include "services/ViewServices.h"

namespace services {

ViewServices& view_services()
{
    static ViewServices services {
        [](const std::string&, const std::string&) {},
        [](const std::string&) -> std::uint8_t { return 0; },
    };
    return services;
}

}

/*
 * Hands out one shared table of hooks, created on the first call.
 */
#include "settings/ReportServices.h"

namespace settings {

ReportServices& report_services()
{
    static ReportServices services;
    return services;
}

}

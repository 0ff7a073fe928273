/*
 * Gives PrintReport an empty body, so a call returns at once.
 */
#include "reports/PendingReportPrint.h"

namespace reports::pending {

void PrintReport() { }

}

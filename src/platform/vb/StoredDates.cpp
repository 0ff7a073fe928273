#include "platform/vb/Dates.h"

#include "platform/vb/Formatting.h"

namespace vb {

std::string month_first_text(double date)
{
    // A Win32 picture writes its "/" as it stands; a Format picture would
    // write the region's separator in its place.
    return formatting::win32_date_picture(date, "MM/dd/yyyy");
}

}

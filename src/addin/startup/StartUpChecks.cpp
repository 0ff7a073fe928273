/*
 * Holds the start-up's decisions and caption text; results depend only on the arguments, and the
 * caller acts on them.
 */
#include "addin/startup/StartUpChecks.h"

#include "platform/vb/Strings.h"

namespace startup {

bool ScreenTooSmall(double widthTwips, double heightTwips) { return heightTwips < 8000 && widthTwips < 11000; }

std::int16_t MonthFirst(const std::string& regionalShortDate)
{
    return vb::Left(vb::UCase(vb::Trim(regionalShortDate)), 1) == "M" ? -1 : 0;
}

// With monthFirst 0, "DD/MM" agrees but "dd/mm" differs: this picture is neither trimmed nor
// upper-cased, as the regional one is.
bool DateFormatsDiffer(std::int16_t monthFirst, const std::string& preferredFormat)
{
    const std::string first = vb::Left(preferredFormat, 1);
    if (monthFirst)
        return first != "M";
    return first != "D" && first != "Y";
}

std::string MainWindowCaption(const std::string& sitePath, const std::string& siteName)
{
    const std::string product = "MIVO" + vb::Chr(153) + " Keldor";
    if (vb::Trim(sitePath).empty())
        return product;
    return product + " - " + siteName;
}

}

/*
 * Stands in for a handful of Windows desktop calls through the forms layer, the regional settings
 * and the host system. The functions share no state, and several answer with a plain default where
 * the platform cannot serve them.
 */
#include "platform/win/WindowsServices.h"

#include <unistd.h>

#include "platform/forms/ComboBox.h"
#include "platform/forms/Driver.h"
#include "platform/forms/Form.h"
#include "platform/forms/Screen.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace win {

std::int32_t SetTopMost(forms::Form& window, std::int32_t flag)
{
    if (flag == -1) {
        window.set_top_most(true);
        return 1;
    }
    // An error while releasing the window is swallowed, whereas one raised while putting it on top
    // reaches the caller.
    vb::skip_on_error([&] { window.set_top_most(false); });
    return 0;
}

std::int32_t ConvertTwipsToPixels(std::int32_t twips, std::int32_t vertical)
{
    if (!forms::has_driver())
        return 0;
    // Any non-zero flag picks the vertical axis. At 12 twips per pixel, 30 twips make 2.5 and give
    // 2, while 42 make 3.5 and give 4.
    const int twips_per_pixel = vertical == 0 ? forms::screen().twips_per_pixel_x() : forms::screen().twips_per_pixel_y();
    if (twips_per_pixel <= 0)
        return 0;
    // twips / 1440 * (1440 / twips per pixel), without the rounding of the
    // intermediate dots per inch.
    return static_cast<std::int32_t>(vb::round_half_even(static_cast<double>(twips) / twips_per_pixel));
}

void SetDropWidth(forms::ComboBox& combo, std::int32_t width)
{
    vb::skip_on_error([&] { combo.set_drop_down_width_px(width); });
}

std::string GetShortDateFormat()
{
    // Stays empty if reading the regional format raises an error.
    std::string picture;
    vb::skip_on_error([&] { picture = vb::Left(vb::regional_short_date_format(), 10); });
    return picture;
}

std::string GetUncPath(const std::string&) { return "~"; }

std::string GetComputerNameText()
{
    // Zero-filled and passed one byte short, so the name is terminated even when it fills the
    // space.
    char name[512] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return "";
    return name;
}

}

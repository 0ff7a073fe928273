/*
 * Measures with the date format the shared state holds at the call, so a width kept from earlier
 * can be outdated.
 */
#include "services/ShownDates.h"

#include "platform/forms/TextWidths.h"
#include "platform/vb/Format.h"
#include "services/SharedState.h"

namespace services {

forms::Twips widest_shown_date(const forms::Font& font)
{
    return forms::widest_text(font, vb::dates_in_every_name(state().flags.gDateFormat));
}

}

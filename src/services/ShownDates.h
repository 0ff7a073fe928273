#pragma once

#include "platform/forms/Types.h"

namespace services {

// How wide a date in the host's date format is drawn in FONT at its widest,
// whichever month's and weekday's names the format writes in the user's
// language, in twips: the room a control needs to show every date whole.
forms::Twips widest_shown_date(const forms::Font& font);

}

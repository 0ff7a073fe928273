#pragma once

#include <string_view>

namespace services {

// The maker's addresses, which the About box and the messages that send a
// user to the maker show.
inline constexpr std::string_view kMakerWebAddress = "https://www.varnolt.example";
inline constexpr std::string_view kMakerEMail = "support@varnolt.example";

}

#pragma once

#include "services/ProductInfo.h"

#include <string_view>

namespace addin {

// The add-in's version and the texts of its version information.
inline constexpr int kMajor = 5;
inline constexpr int kMinor = 0;
inline constexpr int kRevision = 45;
inline constexpr std::string_view kProductName = "Keldor";
inline constexpr std::string_view kProgId = "KELDORAN.clsMain";
inline constexpr std::string_view kMaker = "Varnolt Systems";
inline constexpr std::string_view kLegalCopyright = "Copyright \u00A9 2018 Varnolt Systems. All rights reserved.";
inline constexpr std::string_view kMakerWebAddress = services::kMakerWebAddress;
inline constexpr std::string_view kMakerEMail = services::kMakerEMail;

// Puts the version information into the program's App record, where the
// windows that show the version read it.
void apply_version_info();

}

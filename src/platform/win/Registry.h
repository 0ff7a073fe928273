#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/vb/Variant.h"

namespace win {

// The per-user values of the host console's key. Where there is no Windows
// registry they live in a per-user file with the same keys, value names,
// types and texts; the readers' rules stay as they are.

inline constexpr std::string_view kConsoleKey = "MivoConsole";
inline constexpr std::int32_t HKEY_CURRENT_USER = static_cast<std::int32_t>(0x80000001u);
inline constexpr std::int32_t REG_SZ = 1;
inline constexpr std::int32_t REG_DWORD = 4;

// The module's slots: a writer fills the first three and calls
// SaveRegistrySetting; ReadRegistryValue leaves its result in
// gRegistryValue (Empty when the value cannot be read).
struct RegistryRequest {
    std::string gRegKeyName;
    std::string gRegValueName;
    std::string gRegValueText;
    vb::Variant gRegistryValue;
    vb::Variant gRegQueryValue;
};
RegistryRequest& registry();

void SaveRegistrySetting();
void ReadRegistryValue(const std::string& subkey, const std::string& valueName);
void CreateRegistryKey(const std::string& subkey, std::int32_t root);
void WriteRegistryValue(const std::string& subkey, const std::string& valueName, const vb::Variant& value,
    std::int32_t type);

// The number a reader takes from a value: the leading number of "0" followed
// by the value ("12ab" 12, "abc" 0, "-3" 0, a REG_DWORD its number).
double RegistryNumber(const vb::Variant& value);

// Where the values are kept: $XDG_CONFIG_HOME/keldor/registry (or
// ~/.config/keldor/registry) unless set; tests set their own file.
void set_registry_file(std::string path); // "" restores the default
std::string registry_file();

}

#pragma once

// Turning an errno of a failed file call into the runtime's error; private
// to platform/vb.

#include <string_view>

namespace vb {

[[noreturn]] void raise_file_error(int error_number, std::string_view path);

}

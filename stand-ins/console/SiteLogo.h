#pragma once

#include <string>

namespace console {

// Writes the add-in's logo picture (a small 24-bit bitmap) for a new site.
void write_logo(const std::string& path);

}

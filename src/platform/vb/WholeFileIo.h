#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vb {

// Small files written and read whole through a descriptor, such as the
// notes that a start reads after a killed write: each call goes on after
// an interrupted or short transfer, and starts at the file's beginning
// whatever the descriptor's offset.

// Writes all of `bytes` from the file's start; false when a write fails.
bool WriteFromStart(int fd, std::string_view bytes);
// The same from `offset` on; false when a write fails, errno telling why
// (ENOSPC for a write that put down nothing).
bool WriteAt(int fd, std::string_view bytes, std::uint64_t offset);

// The file's bytes from its start, `most` of them at the most, and fewer
// when a read fails.
std::string ReadFromStart(int fd, std::size_t most);

}

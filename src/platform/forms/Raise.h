#pragma once

#include "platform/vb/Error.h"

// The errors the controls raise, with the numbers and texts a form raises,
// so that code that skips failing statements sees the same failures.
// Private to the forms folder.
namespace forms::fail {

[[noreturn]] inline void invalid_call() { vb::raise(5, "Invalid procedure call or argument"); }
[[noreturn]] inline void invalid_property_value() { vb::raise(380, "Invalid property value"); }
[[noreturn]] inline void invalid_array_index() { vb::raise(381, "Invalid property array index"); }
[[noreturn]] inline void not_supported() { vb::raise(438, "Object doesn't support this property or method"); }

}

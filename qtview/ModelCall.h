#pragma once

#include <functional>
#include <string>

namespace qtview {

// Runs model code from a Qt event. No exception may cross Qt's event
// dispatch, so every call into the model from an event goes through here:
// the end of the program stops it quietly, and an error nobody handled is
// reported as a run-time error, after which the program ends (as a form
// program does). Once the program has ended, nothing runs any more.
// Returns whether the call ran to its end.
bool model_call(const std::function<void()>& call);

// How many model calls are running (nested event loops included).
int model_call_depth();

// A window's widgets went. Between the next events the model's closed
// windows that nothing can hold any more are released too, and the memory
// they held is handed back to the system.
void window_gone();

// The report of an unhandled error: a run-time error box and the end of
// the program, unless replaced (tests record the text instead).
using ErrorReporter = std::function<void(const std::string& text)>;
void set_error_reporter(ErrorReporter reporter);

// Told when the program ends, so that model_call refuses further calls.
void set_program_ended(bool ended);
bool program_ended();

}

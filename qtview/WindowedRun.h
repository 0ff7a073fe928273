#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace qtview {

// What a windowed program asks of Qt: a start-up to run once the Qt driver
// is the model's driver, and, for a picture of the program, where to save
// it and which window to save once the start-up has settled.
struct WindowedStart {
    // Runs the program's start-up; a code other than 0 ends at once with it.
    std::function<int()> start;
    // When not empty: save the settled window here as PNG and end (code 0
    // when saved, 1 when not, 3 when no window settled in time).
    std::string screenshot;
    // The window to save, once the start-up has shown it and gone quiet;
    // nullptr while it has not.
    std::function<const forms::Form*()> settled_window;
    // The start-up shows its window before it returns (a window shown for
    // another program): when it showed none, the program ends at once, and
    // it ends when that window is no longer shown.
    bool lives_with_its_window = false;
};

// Makes the Qt application and driver, runs the start-up, then Qt's event
// loop until the program ends or its last window closes (or, for a program
// that lives with its window, until that window goes).
int run_windowed(int argc, char** argv, const WindowedStart& start);

}

#pragma once

#include <string>

namespace forms {

// What the program knows of itself (VB's App object). The program sets it
// at start; message boxes without a title show `title`.
struct App {
    std::string path;  // the program folder
    std::string exe_name;
    std::string title;
    std::string legal_copyright;
    int major = 0;
    int minor = 0;
    int revision = 0;
    bool prev_instance = false;
};

App& app();

}

#pragma once

#include <string>

namespace templates {

// Fills the template window's 13 titles from the template named (matched
// without regard to case) and its 13 values from the stored values of the
// main window's item, whatever template they were stored under. Loads the
// window when needed and does not show it. A template without titles shows
// "(undefined)" in every title box. The value boxes are emptied first, so
// the window never shows a typed value as if it were stored. After the last
// failed try it reports KD163 and leaves the boxes as they were.
void LoadTemplateFields(const std::string& templateName);

}

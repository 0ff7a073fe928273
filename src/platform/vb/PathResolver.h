#pragma once

#include <string>
#include <string_view>

namespace vb {

// Stored paths are written the Windows way ("$APP\qMain.mdb",
// "C:\DATA\GEINFO.MDB" for a file named gEInfo.mdb). They are kept as stored;
// only opening a file goes through the resolver.

// The program folder that "$APP" stands for; the folder of the running
// program unless set.
void set_app_path(std::string folder);
std::string app_path();

// The path to open: "\" becomes "/", a leading "$APP" the program folder,
// and, when the path does not exist as written, each component is looked up
// without regard to case. Components that do not exist are kept as written,
// so a file about to be created lands in the folder found for its parent.
std::string resolve_path(std::string_view stored);

// The path to hand to another program (a mail program, a file's opener):
// the file's own spelling on disk when the stored path finds one, else the
// path as stored, so the other program names a missing file as the user
// knows it.
std::string path_for_other_program(std::string_view stored);

}

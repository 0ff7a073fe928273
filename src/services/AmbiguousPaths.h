#pragma once

#include <string>
#include <vector>

namespace services {

// Older paths were stored in capitals. Where such a path fits more than one
// file or folder whose names differ only in case, none of them is opened,
// mailed or shown: the user is told which stored path it is, in one box.

// Whether the stored path is ambiguous; when it is, the user has been told.
bool TellIfAmbiguous(const std::string& stored);

// Whether a path about to be written lies in a folder that fits several
// folders whose names differ only in case; when it does, the user has been
// told. A file name that fits several files is no ambiguity here: the file
// is written as spelt.
bool TellIfAmbiguousTarget(const std::string& chosen);

// Tells the user about these ambiguous paths in one box; nothing when the
// list is empty.
void TellAmbiguousPaths(const std::vector<std::string>& stored);

}

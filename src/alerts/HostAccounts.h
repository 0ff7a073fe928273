#pragma once

#include <string>
#include <vector>

namespace vb {
class Attempt;
}

namespace alerts {

// The names of the host's accounts (trimmed), in the order the host returns
// them: all of them without a site path, else those with a membership of
// gSiteId whose role is not -1.
std::vector<std::string> HostAccountNames(vb::Attempt& attempt);

}

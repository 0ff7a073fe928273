#include "addin/ProductInfo.h"

#include "platform/forms/App.h"

namespace addin {

void apply_version_info()
{
    auto& app = forms::app();
    app.title = std::string(kProductName);
    app.legal_copyright = std::string(kLegalCopyright);
    app.major = kMajor;
    app.minor = kMinor;
    app.revision = kRevision;
}

}

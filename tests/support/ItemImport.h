#pragma once

#include <string>

#include "platform/forms/Windows.h"
#include "transfer/ImportWindow.h"
#include "transfer/frmImport.h"

namespace keldor::testing {

// The import window's run over a file of items in the program's own export
// form, as a user picks the items option, the export form and the file,
// then starts it. The window stays loaded; its answer is in its boxes.
inline transfer::frmImport& ImportItemsFrom(const std::string& path)
{
    auto& w = forms::instance<transfer::frmImport>();
    if (w.Combo1.list_count() == 0)
        w.Combo1.add_item("Mivo export file");
    w.Option1.set_value(true, forms::FireEvents::Yes);
    w.Combo1.set_list_index(0, forms::FireEvents::Yes);
    w.Text1.set_text(path, forms::FireEvents::Yes);
    transfer::RunImport(w);
    return w;
}

}

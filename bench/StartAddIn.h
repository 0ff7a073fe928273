#pragma once

#include <memory>

#include "addin/clsMain.h"
#include "addin/startup/ConnectProgram.h"
#include "platform/com/ComObject.h"
#include "stand-ins/console/ContextFile.h"
#include "stand-ins/console/Site.h"

namespace bench {

// What the console does to start the add-in in this process: the program
// wired, the site's host context handed over and the start requested.
inline std::shared_ptr<addin::clsMain> start_addin(const console::SiteLayout& site)
{
    startup::ConnectProgram();
    auto main = com::create<addin::clsMain>("KELDORAN.clsMain");
    const auto context = console::ContextFile::load(site.context_file().string());
    main->R_PATH(context.R_PATH());
    main->R_USER(context.R_USER());
    main->R_FLAG(context.R_FLAG());
    main->M_Execute();
    return main;
}

}

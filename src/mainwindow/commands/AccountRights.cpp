#include "mainwindow/commands/AccountRights.h"

#include "mainwindow/layout/Rights.h"

#include "services/SharedState.h"

namespace mainwindow {

namespace {

bool administrator_or_regular_with(bool option)
{
    const std::string level = CommandAccessLevel();
    return level == "2" || (level == "1" && option);
}

}

std::string CommandAccessLevel()
{
    return EffectiveAccessLevel(RightsInputs::current());
}

bool MaySeeFinancialData()
{
    return CommandAccessLevel() == "2" || services::state().admin.ShowFin;
}

bool MayTransferCategories()
{
    return administrator_or_regular_with(services::state().admin.CatTrans);
}

}

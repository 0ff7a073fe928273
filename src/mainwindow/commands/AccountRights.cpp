/*
 * Both rights are worked out anew at each call from the current inputs; ShowFin grants its right
 * at any level, while CatTrans counts only at level "1".
 */
#include "mainwindow/commands/AccountRights.h"

#include "mainwindow/layout/Rights.h"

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
    return CommandAccessLevel() == "2" || RightsInputs::current().admin.ShowFin;
}

bool MayTransferCategories()
{
    return administrator_or_regular_with(RightsInputs::current().admin.CatTrans);
}

}

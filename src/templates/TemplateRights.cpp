/*
 * Turns the account's effective access level and its settings into the template window's rights.
 */
#include "templates/TemplateRights.h"

#include <string>

namespace templates {

TemplateRights DecideTemplateRights(const mainwindow::RightsInputs& in)
{
    const std::string level = mainwindow::EffectiveAccessLevel(in);
    const bool administrator = level == "2";
    // Level "1" with only RegEdit set may edit but nothing more; a level other than "1" or "2"
    // gets no right.
    const bool regular = level == "1";
    return { .edit = administrator || (regular && in.admin.RegEdit),
        .deleteValues = administrator || (regular && in.admin.RegDel),
        .titles = administrator || (regular && in.admin.RegTemp) };
}

TemplateRights CurrentTemplateRights() { return DecideTemplateRights(mainwindow::RightsInputs::current()); }

}

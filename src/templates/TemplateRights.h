#pragma once

#include "mainwindow/layout/Rights.h"

namespace templates {

// What the account may do in the template window. One rule for the openers,
// the return to view mode and edit mode, decided through the main window's
// policy, so an account whose settings could not be read may do none of it.
struct TemplateRights {
    bool edit = false;      // EDIT: level 2, or 1 with RegEdit
    bool deleteValues = false; // DELETE: level 2, or 1 with RegDel
    bool titles = false;    // titles and save-template: level 2, or 1 with RegTemp

    bool operator==(const TemplateRights&) const = default;
};

TemplateRights DecideTemplateRights(const mainwindow::RightsInputs& in);

// The rights of the account the process serves now.
TemplateRights CurrentTemplateRights();

}

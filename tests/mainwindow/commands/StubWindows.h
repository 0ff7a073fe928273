#pragma once

// Stub windows that the main window's commands open in these tests, in place
// of the subsystems' own, which install themselves at start-up: only the
// controls the openers touch, and a close button (also Esc) that unloads.

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/ListBox.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

namespace mainwindow::testing {

// A window with a logo box in its top-left corner and a close button.
class CompanionWindow : public forms::Form {
public:
    CompanionWindow(const char* name, forms::Twips width, forms::Twips height, const char* logoBox);

    forms::PictureBox& Logo;
    forms::CommandButton& Close;
};

class frmLinks : public CompanionWindow {
public:
    frmLinks() : CompanionWindow("frmLinks", 5400, 3600, "Picture3") { }
};

class frmHierarchy : public CompanionWindow {
public:
    frmHierarchy() : CompanionWindow("frmHierarchy", 9435, 8325, "Picture1") { }
};

// The report picker: its list, count and logo, and the box whose Click
// stores the output window's maximised state as "KD_RPMax", as the real one
// does.
class frmRepQuery : public CompanionWindow {
public:
    frmRepQuery();

    forms::ListBox& List1;
    forms::Label& Label2;
    forms::CheckBox& Check1;
};

// The bar-code input: one field of at most 25 characters.
class frmBarCode : public forms::Form {
public:
    frmBarCode();

    forms::TextBox& Text1;
    forms::CommandButton& Command25;
};

// Installs these windows into command_windows(); the caller keeps and
// restores what was there.
void InstallStubWindows();

}

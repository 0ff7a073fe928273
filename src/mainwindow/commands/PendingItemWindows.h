#pragma once

// The least bodies of the item windows that the main window's commands open
// and that other subsystems build (item views, attachments, the listing's
// hierarchy): only the controls the openers touch, and a close button (also
// Esc) that unloads the window. Each is replaced through command_windows().

#include "platform/forms/CheckBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"

#include <array>
#include <string>

namespace mainwindow::pending {

// A window with a logo box in its top-left corner and a close button (also
// Esc) at the bottom right.
class CompanionWindow : public forms::Form {
public:
    CompanionWindow(const char* name, const char* caption, forms::Twips width, forms::Twips height,
        const char* logoBox);

    forms::PictureBox& Logo;
    forms::CommandButton& Close;
};

// The zoom window: the item's 40 texts, the financial panel over its
// placeholder picture, the item's picture and the buttons its opener sets.
class frmZoom : public forms::Form {
public:
    frmZoom();

    forms::PictureBox& Picture1;
    forms::Image& Image3;
    forms::PictureBox& Picture2;
    forms::PictureBox& Picture17;
    forms::CommandButton& Command20;
    forms::CommandButton& Command12;
    forms::CommandButton& Command14;
    forms::CommandButton& Command31;
    forms::CommandButton& Command25;
    // Text1 to Text40.
    forms::TextBox& Text(int number) const { return *m_boxes.at(number - 1); }

private:
    std::array<forms::TextBox*, 40> m_boxes {};
};

// The copy window: 36 field boxes, all ticked; no copy yet.
class frmMainClip : public forms::Form {
public:
    frmMainClip();

    forms::PictureBox& Picture1;
    forms::CommandButton& Command5;
    forms::CheckBox& Check(int number) const { return *m_boxes.at(number - 1); }

private:
    std::array<forms::CheckBox*, 36> m_boxes {};
};

// The details card, its boxes left empty.
class frmEquipDetail : public CompanionWindow {
public:
    frmEquipDetail();
};

// The attachments window with its three change buttons; lists nothing.
class frmAttach : public CompanionWindow {
public:
    frmAttach();

    forms::CommandButton& Command5;
    forms::CommandButton& Command3;
    forms::CommandButton& Command26;
};

class frmLinks : public CompanionWindow {
public:
    frmLinks();
};

class frmSearch : public CompanionWindow {
public:
    frmSearch();
};

// The image browser, without its wall of thumbnails.
class frmPicSearch : public CompanionWindow {
public:
    frmPicSearch();

    forms::PictureBox& picFade;
};

// The relationship hierarchy, without its tree.
class frmHierarchy : public CompanionWindow {
public:
    frmHierarchy();
};

}

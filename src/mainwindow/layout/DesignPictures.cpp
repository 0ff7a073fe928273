/*
 * Pairs the main window's controls with picture file names in a table, then loads each file and
 * hands it to its control. The table is built anew on every call and holds plain pointers into the
 * window, so it must not outlive that window. Each entry is loaded separately, even where several
 * controls share one file name.
 */
#include "mainwindow/layout/DesignPictures.h"

#include "mainwindow/layout/frmMain.h"

#include "platform/forms/Picture.h"
#include "platform/vb/Error.h"
#include "platform/vb/Files.h"
#include "platform/vb/PathResolver.h"

#include <string>
#include <utility>
#include <vector>

namespace mainwindow {

namespace {

struct DesignPicture {
    forms::Control* control;
    std::string file;
};

// A file name comes from the control's own name, from a name shared by a group, or from a
// section's word. In the first case a control named Command2 gets main-Command2.png, so renaming a
// control also changes the file it asks for.
std::vector<DesignPicture> picture_table(frmMain& f)
{
    std::vector<DesignPicture> table;
    // Buttons whose picture is their own.
    for (forms::Control* c : std::initializer_list<forms::Control*> { &f.Command2, &f.Command5, &f.Command4,
             &f.Command3, &f.Command1, &f.Command59, &f.Command21, &f.Command47, &f.Command64, &f.Command46,
             &f.Command31, &f.Command22, &f.Command44, &f.cmdMail, &f.Command20, &f.Command52, &f.Command19,
             &f.Command43, &f.Command45, &f.Command50, &f.Command14, &f.Command48, &f.Command26, &f.Command25,
             &f.Command55, &f.Command56, &f.Command57, &f.Command58, &f.Command53, &f.Command54, &f.Command51 })
        table.push_back({ c, "main-" + c->name() + ".png" });
    // Until an item says otherwise, the attachments button shows "none".
    table.push_back({ &f.Command12, "main-Command45.png" });
    for (forms::Control* c : std::initializer_list<forms::Control*> { &f.Command23, &f.Command24, &f.Command34,
             &f.Command35, &f.Command36, &f.Command37, &f.Command38, &f.Command15, &f.Command16, &f.Command17,
             &f.Command18, &f.Command28, &f.Command11, &f.Command13, &f.Command41 })
        table.push_back({ c, "main-lookup.png" });
    for (forms::Control* c : { &f.Command29, &f.Command30, &f.Command33, &f.Command32 })
        table.push_back({ c, "main-calendar.png" });
    for (forms::Control* c : { &f.Command49, &f.Command39 })
        table.push_back({ c, "main-details.png" });
    for (forms::Control* c : { &f.Command60, &f.Command61, &f.Command62, &f.Command63 })
        table.push_back({ c, "main-showall.png" });
    // The section headings' icons, in section order, and their ends.
    const std::pair<forms::Control*, const char*> icons[] = { { &f.Picture12, "general" },
        { &f.Picture14, "location" }, { &f.Picture16, "facilities" }, { &f.Picture18, "financial" },
        { &f.Picture21, "company" }, { &f.Picture20, "notes" }, { &f.Picture23, "image" },
        { &f.Picture22, "template" } };
    // Each icon carries its section's word, so Picture12 gets main-section-general.png whatever
    // its place in the list.
    for (const auto& [icon, section] : icons)
        table.push_back({ icon, std::string("main-section-") + section + ".png" });
    for (forms::Control* c : { &f.Picture29, &f.Picture30, &f.Picture31, &f.Picture32, &f.Picture33, &f.Picture34,
             &f.Picture35, &f.Picture36 })
        table.push_back({ c, "main-heading-end.png" });
    // Image1 and Image3 start with the same file. ClearDetails later copies Image1's picture into
    // Image3, so Image1 has to keep the no-image picture.
    table.insert(table.end(),
        { { &f.Picture1, "main-logo.png" }, { &f.Picture5, "main-about.png" }, { &f.picFade, "main-band.png" },
            { &f.Image1, "main-noimage.png" }, { &f.Image2, "main-unavailable.png" }, { &f.Image3, "main-noimage.png" },
            { &f.Picture37, "main-restricted.png" }, { &f.Picture38, "main-noitem.png" },
            { &f.Picture40, "main-wait.png" } });
    return table;
}

// The setter is reached through the concrete kind, so the casts are tried in turn and the first
// match takes the picture. A control of another kind is left as it is, without an error.
void assign(forms::Control& control, forms::Picture picture)
{
    if (auto* button = dynamic_cast<CommandButton*>(&control))
        button->set_picture(std::move(picture));
    else if (auto* box = dynamic_cast<PictureBox*>(&control))
        box->set_picture(std::move(picture));
    else if (auto* image = dynamic_cast<Image*>(&control))
        image->set_picture(std::move(picture));
}

}

void load_design_pictures(frmMain& f)
{
    const std::string folder = vb::join_stored_path(vb::app_path(), "pictures");
    for (const DesignPicture& p : picture_table(f))
        vb::skip_on_error([&] {
            // The file is loaded before assign runs, so a failed load never touches the control,
            // and the loop goes on with the next entry.
            assign(*p.control, forms::load_picture(vb::resolve_path(vb::join_stored_path(folder, p.file))));
        });
}

}

#pragma once

// Two copies of the program on one site: the other copy deletes an item this
// one lists or shows, and this copy meets it gone. What the tests of that
// share: the other copy's delete, the listing's entries, what was said and
// logged, and the card of an item shown or of none.

#include "StartUpFixture.h"

#include "listing/DeletedItems.h"
#include "printing/ItemSheet.h"
#include "printing/PrintFlags.h"
#include "printing/PrintTemplate.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace startup::testing {

// The program started on a site with the item sheet's template, its pages
// written to a folder of the test's own.
class DeletedItemFixture : public StartUpFixture {
protected:
    DeletedItemFixture()
    {
        printing::reset_printing_state();
        printing::set_page_folder((root / "pages").string());
        std::ofstream(site.program() / "tblpnt.htm", std::ios::binary) << "<p>_F01!|_F02!</p>\r\n";
    }
    ~DeletedItemFixture() override { printing::set_page_folder(""); }

    // What another copy's DELETE leaves in the file.
    void deleted_elsewhere(const std::string& id)
    {
        execute(equipment_db(), "DELETE FROM Equip WHERE e_ID = ?", { id });
        execute(equipment_db(), "DELETE FROM TemplateValue WHERE eID = ?", { id });
        execute(equipment_db(), "DELETE FROM eAttach WHERE eID = ?", { id });
    }

    int row_of(const std::string& id)
    {
        for (int i = 0; i < f().List1.list_count(); ++i)
            if (listing::EntryOfItem(f().List1.list(i), id))
                return i;
        return -1;
    }
    bool listed(const std::string& id) { return row_of(id) >= 0; }

    void click_entry(const std::string& id)
    {
        ASSERT_TRUE(listed(id)) << id;
        f().List1.user_click_row(row_of(id));
    }

    std::vector<std::string> boxes_but_questions() const
    {
        std::vector<std::string> texts;
        for (const auto& box : driver.boxes())
            if (box.icon != forms::vbQuestion)
                texts.push_back(box.title + ": " + box.text);
        return texts;
    }

    std::vector<std::string> error_lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(site.log() / "host.log");
        for (std::string line; std::getline(in, line);)
            if (line.find("ERROR") != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    // The buttons that act on the item shown.
    std::vector<forms::CommandButton*> item_buttons()
    {
        mainwindow::frmMain& m = f();
        return { &m.Command4, &m.Command3, &m.Command1, &m.Command59, &m.Command12, &m.Command14, &m.Command48,
            &m.Command20 };
    }

    void expect_no_item_shown()
    {
        EXPECT_FALSE(f().Picture9.visible()) << "the pane says No item selected";
        for (const forms::CommandButton* button : item_buttons())
            EXPECT_FALSE(button->enabled()) << button->name();
    }

    // No card, and a click on any button that acts on an item does nothing:
    // nothing opens, nothing is asked, no edit begins.
    void expect_no_item_to_act_on()
    {
        expect_no_item_shown();
        driver.clear_boxes();
        for (forms::CommandButton* button : item_buttons())
            button->user_click();
        EXPECT_TRUE(driver.boxes().empty());
        EXPECT_EQ(mainwindow::edit_mode_state().gEditMode, "");
    }

    // The item is shown as any item is: its card with its values, the
    // buttons that act on it, and PRINT writes and prints its sheet.
    void expect_shown_as_any_item(const std::string& id, const std::string& desc)
    {
        EXPECT_TRUE(f().Picture9.visible()) << id;
        EXPECT_EQ(f().Text1.text(), id);
        for (const forms::CommandButton* button : item_buttons())
            EXPECT_TRUE(button->enabled()) << id << ": " << button->name();
        const std::size_t printed = driver.print_jobs().size();
        services::state().admin.PPBypass = true;
        f().Command20.user_click();
        ASSERT_EQ(driver.print_jobs().size(), printed + 1) << "PRINT of " << id;
        std::ifstream in(printing::PagePath(printing::kItemPage), std::ios::binary);
        std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(page, "<p>" + id + "|" + desc + "</p>\r\n");
    }
};

}

/*
 * Ties the columns of an Equip row to the controls of the detail pane, so that the save and the
 * load work from one table. The save walks it in the order given here, while the load sorts its
 * own copy by loadStep. control_text reads a column's control without the caller having to know
 * which kind it is.
 */
#include "items/EquipRecord.h"

#include "mainwindow/layout/frmMain.h"

namespace items {

// Built anew on each call, so a caller may reorder its copy. The pointers own nothing and lead to
// the controls of f, so the table must not outlive the form.
std::vector<EquipColumn> equip_columns(mainwindow::frmMain& f)
{
    using enum Stored;
    using S = Shown;
    // Row order and loadStep are separate: ParentItem stands 42nd here but is filled 14th, and
    // e_DepPer follows e_DepPercent here but is filled before it. The steps run from 1 to 45
    // without a gap or a repeat. A Twin row needs its second pointer, since the save reads the
    // date through it.
    return {
        { "e_ID", &f.Text1, nullptr, Upper, S::Text, 1 },
        { "e_Desc", &f.Text2, nullptr, Upper, S::Text, 2 },
        { "e_Model", &f.Text3, nullptr, Upper, S::Text, 3 },
        { "e_Serial", &f.Text4, nullptr, Upper, S::Text, 4 },
        { "e_Cat", &f.Combo2, nullptr, Upper, S::Category, 5 },
        { "e_Status", &f.Combo3, nullptr, Upper, S::Status, 6 },
        { "e_Asset", &f.Text5, nullptr, Upper, S::Text, 7 },
        { "e_CostCenter", &f.Combo10, nullptr, Upper, S::List, 8 },
        { "e_Purchased", &f.Text7, &f.Text20, Twin, S::Date, 9 },
        { "e_DateInstalled", &f.Text8, &f.Text22, Twin, S::Date, 10 },
        { "e_Warranty", &f.Text9, &f.Text23, Twin, S::Date, 11 },
        { "e_DateRetired", &f.Text10, &f.Text24, Twin, S::Date, 12 },
        { "e_Purchase", &f.Text11, nullptr, Upper, S::Text, 13 },
        { "e_Curr", &f.Combo19, nullptr, Upper, S::List, 15 },
        { "e_DepPercent", &f.Combo11, nullptr, Upper, S::List, 18 },
        { "e_DepPer", &f.Combo8, nullptr, Upper, S::List, 17 },
        { "e_Bldg", &f.Combo12, nullptr, Upper, S::List, 19 },
        { "e_Floor", &f.Combo13, nullptr, Upper, S::List, 20 },
        { "e_Line", &f.Combo14, nullptr, Upper, S::List, 21 },
        { "e_Location", &f.Text25, nullptr, Upper, S::Text, 22 },
        { "e_BldAddress", &f.Text26, nullptr, Upper, S::Text, 23 },
        { "e_BldCity", &f.Text27, nullptr, Upper, S::Text, 24 },
        { "e_BldZip", &f.Text29, nullptr, Upper, S::Text, 25 },
        { "e_bldState", &f.Combo15, nullptr, Upper, S::List, 26 },
        { "e_bldCountry", &f.Combo16, nullptr, Upper, S::List, 27 },
        { "e_electrical", &f.Text12, nullptr, Upper, S::Text, 28 },
        { "e_Vacuum", &f.Text13, nullptr, Upper, S::Text, 29 },
        { "e_Air", &f.Text14, nullptr, Upper, S::Text, 30 },
        { "e_FacNotes", &f.Text21, nullptr, AsTyped, S::Text, 32 },
        { "e_Width", &f.Text15, nullptr, Upper, S::Text, 33 },
        { "e_Height", &f.Text16, nullptr, Upper, S::Text, 34 },
        { "e_Depth", &f.Text17, nullptr, Upper, S::Text, 35 },
        { "e_Weight", &f.Text18, nullptr, Upper, S::Text, 36 },
        { "e_WidthUnit", &f.Combo4, nullptr, Upper, S::List, 37 },
        { "e_HeightUnit", &f.Combo5, nullptr, Upper, S::List, 38 },
        { "e_DepthUnit", &f.Combo6, nullptr, Upper, S::List, 39 },
        { "e_WeightUnit", &f.Combo7, nullptr, Upper, S::List, 40 },
        { "Notes", &f.Text48, nullptr, AsTyped, S::Text, 42 },
        { "Image", &f.Text19, nullptr, AsTyped, S::Image, 45 },
        { "Last_Updated", &f.Label29, nullptr, Today, S::UpdateDate, 43 },
        { "Updated_By", &f.Label42, nullptr, Saver, S::Caption, 44 },
        { "ParentItem", &f.Combo17, nullptr, Parent, S::Parent, 14 },
        { "e_Water", &f.Text6, nullptr, Upper, S::Text, 31 },
        { "eTemplate", &f.Combo18, nullptr, AsTyped, S::List, 16 },
        { "eManufacturer", &f.Combo9, nullptr, Upper, S::Manufacturer, 41 },
    };
}

// Tries three kinds of control in turn; a pointer dynamic_cast gives null on a mismatch instead of
// throwing.
std::string control_text(const forms::Control& control)
{
    if (const auto* text = dynamic_cast<const forms::TextBox*>(&control))
        return text->text();
    if (const auto* list = dynamic_cast<const forms::ComboBox*>(&control))
        return list->text();
    if (const auto* label = dynamic_cast<const forms::Label*>(&control))
        return label->caption();
    // Another kind of control reads as empty text, so an Upper or AsTyped column bound to one
    // would be stored blank.
    return {};
}

}

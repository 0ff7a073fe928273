/*
 * Fills the card frmEquipDetail with the main values of one item and shows it modal. Reading and
 * showing are separate steps joined only by the form itself, so the values must be in its boxes
 * before show_card is called. The openers differ in what a missing row means: one shows the card
 * regardless, the others hold it back and pass the result on, up to the registry for a parent that
 * is gone.
 */
#include "views/ItemDetails.h"

#include "views/ViewWindows.h"
#include "views/frmEquipDetail.h"

#include "services/Databases.h"
#include "services/ItemRows.h"
#include "services/ItemRegistry.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Windows.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace views {

namespace {

const vb::FailureReport kSummaryReport { "KD161", "Retrieval Error", "Could not retrieve data from database." };

void show_card()
{
    detail::skip([] { detail::TakeHeaderLogo(forms::instance<frmEquipDetail>().Picture1); });
    detail::skip([] { forms::instance<frmEquipDetail>().show(forms::Modal::Yes); });
}

}

ItemSummary LoadItemSummary(const std::string& identifier)
{
    bool found = false;
    const bool read = vb::RetryLoop(kSummaryReport, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt);
        auto rs = services::OpenItemRecord(db, "*", identifier);
        attempt.on_close([rs]() mutable { rs.Close(); });
        found = !rs.Eof();
        if (!found)
            return; // no such item: the card stays empty
        // The card is asked for only once a row is there, so a missing item leaves its boxes
        // untouched.
        auto& card = forms::instance<frmEquipDetail>();
        const std::pair<const char*, forms::TextBox*> fills[] = { { "e_ID", &card.Text1 }, { "e_Desc", &card.Text2 },
            { "e_Model", &card.Text3 }, { "e_Serial", &card.Text4 }, { "e_Cat", &card.Text5 },
            { "e_Status", &card.Text6 }, { "ParentItem", &card.Text8 }, { "e_Bldg", &card.Text9 },
            { "e_Floor", &card.Text10 }, { "e_Line", &card.Text11 }, { "e_Location", &card.Text7 },
            { "e_Asset", &card.Text12 } };
        for (auto [column, box] : fills)
            box->set_text(vb::Trim(vb::text_of(rs.Fields(column).Value())), forms::FireEvents::Yes);
    });
    // The failed read is tested before found, which means something only after a completed read. A
    // database failure thus never counts as a deleted item.
    if (!read)
        return ItemSummary::Unread;
    return found ? ItemSummary::Filled : ItemSummary::NoSuchItem;
}

void ShowItemDetails(const std::string& identifier)
{
    // The result is dropped on purpose of the contract: the card is shown even when no row was
    // found or the read failed.
    detail::skip([&] { LoadItemSummary(identifier); });
    show_card();
}

ItemSummary ShowNamedItemDetails(const std::string& identifier)
{
    // Starting from Unread keeps an error passed over by skip from looking like a missing item,
    // which would make ShowParentDetails report the parent as gone.
    ItemSummary summary = ItemSummary::Unread;
    detail::skip([&] { summary = LoadItemSummary(identifier); });
    if (summary != ItemSummary::NoSuchItem)
        show_card();
    return summary;
}

bool ShowParentDetails(const std::string& parentText)
{
    if (vb::Trim(parentText).empty())
        return false; // no parent: nothing to show
    // The box may hold an entry such as "PUMP-1: Main pump"; the lookup needs "PUMP-1" alone.
    const std::string identifier = detail::ParentIdentifier(parentText);
    if (ShowNamedItemDetails(identifier) != ItemSummary::NoSuchItem)
        return false;
    services::SayNamedItemGone(identifier);
    return true;
}

}

/*
 * Shows the stored row of one item as captions in frmEquipView and answers the caller with 1 or 0.
 * ShowItemView settles the data folder, reads the row inside a retry loop, fills the labels and
 * picture, and brings the window up only after the read has succeeded. ConnectItemView gives the
 * window its starting pictures and makes the picture and the captions open a zoom.
 */
#include "views/ItemView.h"

#include "views/ViewWindows.h"
#include "views/frmEquipView.h"

#include "services/Databases.h"
#include "services/ItemRows.h"
#include "services/ItemRegistry.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"

namespace views {

namespace {

using detail::skip;

const vb::FailureReport kViewReport { "KD157", "Retrieval Error", "Could not retrieve data from database." };

std::string trimmed(const dao::Recordset& rs, const char* column)
{
    return vb::Trim(vb::text_of(rs.Fields(column).Value()));
}

// A size: value and unit, each trimmed, always joined by one blank.
std::string size_of(const dao::Recordset& rs, const char* value, const char* unit)
{
    return trimmed(rs, value) + " " + trimmed(rs, unit);
}

void fill_values(frmEquipView& f, const dao::Recordset& rs)
{
    // The whole array is built before the first caption is set, so a column that cannot be read
    // leaves no half-filled mix of two items in the labels.
    const std::pair<forms::Label*, std::string> values[] = { { &f.label19, trimmed(rs, "e_ID") },
        { &f.Label18, trimmed(rs, "e_Desc") }, { &f.Label21, trimmed(rs, "e_Model") },
        { &f.Label22, trimmed(rs, "e_Serial") }, { &f.Label23, trimmed(rs, "e_Cat") },
        { &f.Label25, trimmed(rs, "e_Status") }, { &f.Label44, trimmed(rs, "e_Asset") },
        { &f.Label27, trimmed(rs, "e_Electrical") }, { &f.Label29, trimmed(rs, "e_Vacuum") },
        { &f.Label31, trimmed(rs, "e_Air") }, { &f.Label33, trimmed(rs, "e_Water") },
        { &f.Label36, trimmed(rs, "ParentItem") }, { &f.Label34, trimmed(rs, "eTemplate") },
        { &f.Label32, trimmed(rs, "eManufacturer") }, { &f.Label30, trimmed(rs, "e_Location") },
        { &f.Label28, trimmed(rs, "e_Line") }, { &f.Label26, trimmed(rs, "e_Floor") },
        { &f.Label24, trimmed(rs, "e_Bldg") }, { &f.Label39, size_of(rs, "e_Width", "e_WidthUnit") },
        { &f.Label40, size_of(rs, "e_Height", "e_HeightUnit") }, { &f.Label41, size_of(rs, "e_Depth", "e_DepthUnit") },
        { &f.Label42, size_of(rs, "e_Weight", "e_WeightUnit") } };
    for (const auto& [label, text] : values)
        label->set_caption(text);
}

}

std::uint8_t ShowItemView(const std::string& identifier)
{
    // The folder comes first because the database is opened from it; without one there is nothing
    // to read, and the answer is 0.
    if (!detail::UseActiveDataFolder(kViewReport))
        return 0;
    // An identifier passed as " pump-1 " is looked up as "PUMP-1".
    const std::string id = vb::Trim(vb::UCase(identifier));
    bool found = false;
    const bool read = vb::RetryLoop(kViewReport, [&](vb::Attempt& attempt) {
        // Each try starts from false again: an earlier try may have set it and then failed at the
        // picture, and a later one may find the row gone.
        found = false;
        auto db = services::OpenEquipmentDb(attempt);
        auto rs = services::OpenItemRecord(db, "*", id);
        attempt.on_close([rs]() mutable { rs.Close(); });
        if (rs.Eof())
            return;
        // The form is touched only after a row is found, so an unknown identifier changes nothing
        // in a window already showing another item.
        auto& f = forms::instance<frmEquipView>();
        fill_values(f, rs);
        found = true;
        detail::ShowRowPicture(f.Image3, rs);
    });
    // Both are needed: read tells that a try completed, found that it met a row. A failure after
    // the labels were filled still answers 0 and does not bring the window up.
    if (!read || !found)
        return 0;
    detail::ShowInFront(forms::instance<frmEquipView>());
    return 1;
}

void ConnectItemView(frmEquipView& f)
{
    // No opener hands this window the header logo: it takes it itself.
    f.on_load = [&f] {
        detail::TakeHeaderLogo(f.Picture1);
        skip([&f] { f.Image3.set_picture(mainwindow::main_window().Image1.picture()); });
        // The position is worked out from the form's width, so the title keeps its distance from
        // the right edge: a form of 9000 and a title of 3000 give 5860.
        detail::MoveTitleForLargeFonts(f.Picture5, f.width() - f.Picture5.width() - 140, 210);
    };
    f.Image3.on_click = [&f] { skip([&f] { detail::ShowImageZoom(f.Image3.picture()); }); };
    f.Command5.on_click = [&f] { detail::CloseAndEndProgram(f); };
    // Label43 gets no zoom. The handler keeps its own copy of the label pointer, as the loop
    // variable is gone by the time of the click, and reads the caption then, so it shows the item
    // now displayed.
    for (auto [caption, value] : f.rows())
        if (caption != &f.Label43)
            detail::ZoomOnClick(*caption, [value = value] { return value->caption(); });
}

}

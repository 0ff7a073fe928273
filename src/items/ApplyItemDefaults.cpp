#include "items/EditCommands.h"

#include "services/Databases.h"
#include "services/SiteSecrets.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/dao/Database.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <vector>

namespace items {

namespace {

struct DefaultField {
    const char* column;
    forms::ComboBox* list;
};

// dDepPer holds the percentage and dDepFreq the period it applies to; one
// dimension unit serves width, height and depth.
std::vector<DefaultField> default_fields(mainwindow::frmMain& f)
{
    return {
        { "dClass", &f.Combo2 },
        { "dOpSt", &f.Combo3 },
        { "dBld", &f.Combo12 },
        { "dFlr", &f.Combo13 },
        { "dLine", &f.Combo14 },
        { "dState", &f.Combo15 },
        { "dCty", &f.Combo16 },
        { "dDUOM", &f.Combo4 },
        { "dDUOM", &f.Combo5 },
        { "dDUOM", &f.Combo6 },
        { "dWUOM", &f.Combo7 },
        { "dCst", &f.Combo10 },
        { "dCurr", &f.Combo19 },
        { "dDepPer", &f.Combo11 },
        { "dDepFreq", &f.Combo8 },
    };
}

// A value that is none of the list's entries is refused by the list, which
// keeps what ADD gave it.
void apply(const DefaultField& field, const dao::Recordset& row)
{
    const std::string value = vb::Trim(vb::text_of(row[field.column]));
    if (!value.empty())
        field.list->set_text(vb::UCase(value), forms::FireEvents::Yes);
}

}

void ApplyItemDefaults()
{
    dao::Database db;
    dao::Recordset rs;
    if (!vb::skip_on_error([&] {
            db = services::OpenEquipmentDb();
            rs = db.OpenRecordset("Select * from Defaults");
        })) {
        vb::skip_on_error([&] { db.Close(); });
        return;
    }
    if (!rs.Eof())
        for (const DefaultField& field : default_fields(mainwindow::main_window()))
            vb::skip_on_error([&] { apply(field, rs); });
    vb::skip_on_error([&] { rs.Close(); });
    vb::skip_on_error([&] { db.Close(); });
}

}

#include "templates/LoadTemplateFields.h"

#include "templates/TemplateRows.h"
#include "templates/frmTemplate.h"

#include "items/ItemEditState.h"
#include "mainwindow/layout/frmMain.h"
#include "services/Databases.h"
#include "services/ItemRegistry.h"
#include "services/ItemRows.h"
#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

#include <array>

namespace templates {

namespace {

constexpr const char* kUndefined = "(undefined)";

// This report's texts have no blank before the colon, unlike the others, so
// it is written here rather than by the block runner.
const vb::FailureReport kRetrievalReport { "KD163", "Retrieval Error", "Could not retrieve data from database.",
    vb::ReportKind::Silent };

void ReportRetrievalError()
{
    vb::FailureReportSink* sink = vb::failure_report_sink();
    if (!sink)
        return;
    vb::WriteLastErrorDetail();
    sink->write_log("ERROR: KD163: Retrieval Error");
    sink->critical_box(kRetrievalReport.box_text(vb::retry_state().gLastError), "KD163: Retrieval Error");
}

// What the database holds for the window, read whole before any box changes.
struct StoredFields {
    LoadedTemplateFields rows;
    bool itemStored = false;
    bool defined = false;
    std::array<std::string, kTemplateRows> titles {};
    std::array<std::string, kTemplateRows> values {};
};

// Row by row as the database returns them; a later row with the same field
// number overwrites an earlier one, and other field numbers are skipped.
void ReadRows(dao::Recordset& rs, const char* column, std::array<std::string, kTemplateRows>& into)
{
    for (; !rs.Eof(); rs.MoveNext()) {
        const int row = RowOfFieldNumber(vb::text_of(rs.Fields("FieldNum").Value()));
        if (row != 0)
            into.at(row - 1) = vb::Trim(vb::text_of(rs.Fields(column).Value()));
    }
}

StoredFields ReadStoredFields(dao::Database& db, const std::string& templateName, const std::string& itemId)
{
    StoredFields stored;
    // What is kept for the saves' checks and what the boxes show come from
    // one read.
    dao::ReadTransaction one_read(db);
    stored.rows.titles = services::LoadedRow::ReadSet(db, "UTemplate", "UTemplate", templateName);
    const services::ItemRows item = services::ItemRows::Of(db, itemId);
    stored.rows.values = services::LoadedRow::ReadSetOfItem(db, "TemplateValue", "eID", item);
    stored.itemStored = services::ItemIsStored(db, itemId);
    auto titles = db.OpenRecordset("Select * from Utemplate where UTemplate = ?", { templateName });
    stored.defined = !titles.Eof();
    if (!stored.defined)
        return stored; // no values are read for an undefined template
    ReadRows(titles, "FieldTitle", stored.titles);
    titles.Close();
    const services::RowCondition rows = item.where("eID");
    auto values = db.OpenRecordset("Select * from TemplateValue where " + rows.sql, rows.params);
    ReadRows(values, "FieldValue", stored.values);
    values.Close();
    return stored;
}

void Show(frmTemplate& w, const StoredFields& stored)
{
    for (int row = 1; row <= kTemplateRows; ++row) {
        const std::string& title = stored.defined ? stored.titles.at(row - 1) : std::string(kUndefined);
        vb::skip_on_error([&] { w.TitleBox(row).set_text(title, forms::FireEvents::Yes); });
        vb::skip_on_error([&] { w.ValueBox(row).set_text(stored.values.at(row - 1), forms::FireEvents::Yes); });
    }
}

}

LoadedTemplateFields& loaded_template_fields()
{
    static LoadedTemplateFields loaded;
    return loaded;
}

std::string TemplateItemId()
{
    if (const std::optional<std::string> loaded = items::LoadedItemId())
        return *loaded;
    std::string typed;
    vb::skip_on_error([&] { typed = vb::Trim(vb::UCase(mainwindow::main_window().Text1.text())); });
    return typed;
}

TemplateItem LoadTemplateFields(const std::string& templateName)
{
    frmTemplate& w = forms::instance<frmTemplate>();
    const std::string name = vb::Trim(vb::UCase(templateName));
    const std::string itemId = TemplateItemId();

    loaded_template_fields() = {};
    StoredFields stored;
    const bool read = vb::RetryLoop(kRetrievalReport, [&](vb::Attempt& attempt) {
        auto db = services::OpenEquipmentDb(attempt);
        stored = ReadStoredFields(db, name, itemId);
    });
    if (!read) {
        ReportRetrievalError();
        return TemplateItem::Unread;
    }
    Show(w, stored);
    loaded_template_fields() = stored.rows;
    loaded_template_fields().shownValues = stored.values;
    return stored.itemStored ? TemplateItem::Stored : TemplateItem::NotStored;
}

}

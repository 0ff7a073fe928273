/*
 * Checks single import lines against the equipment file and stores the accepted ones. Database
 * work goes through the run's guarded(), which hands each block the file to use and reruns the
 * block on a retry, so a block must stand being run again from its start. Results leave a block
 * through variables captured by reference, and status entries and log lines are added only after
 * guarded() has returned, so a retry cannot add them twice. Refusals are told in the run's list;
 * database failures are told by guarded() itself, unless the report is silent.
 */
#include "transfer/ImportRecords.h"

#include <vector>

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Driver.h"
#include "platform/vb/Dates.h"
#include "platform/vb/GuardedBlock.h"
#include "transfer/ImportLines.h"
#include "transfer/ImportSession.h"
#include "services/ItemParents.h"

namespace transfer {

namespace {

const vb::FailureReport kItemLookupError { "KD155", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kTemplateLookupError { "KD171", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kItemInsertError { "KD156", "Update Failed", "Could not update database." };
const vb::FailureReport kTemplateInsertError { "KD172", "Update Failed", "Could not update database." };

// The statement's column list; each value is bound in this order.
constexpr const char* kInsertItem =
    "Insert into Equip (e_ID, e_Desc, e_Model, e_Serial, e_Cat, e_Status, "
    "e_Asset, e_CostCenter, e_Purchased, e_DateInstalled, e_Warranty, e_DateRetired, e_Purchase, e_Curr, "
    "e_DepPercent, e_DepPer, "
    "e_electrical, e_Vacuum, e_Air, e_FacNotes, e_Width, e_WidthUnit, e_Height, e_HeightUnit, e_Depth, "
    "e_DepthUnit, e_Weight, e_WeightUnit,"
    "e_Bldg, e_Floor, e_Line, e_Location, e_BldAddress, e_BldCity, e_BldZip, e_bldState, e_bldCountry, "
    "Notes, Image,"
    "Last_Updated, Updated_By, ParentItem, e_Water, eTemplate, eManufacturer)"
    " values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// The line's field numbers in the order of the column list; 0 stands for
// the import date. Field 44, the exported last-change date, is not stored.
constexpr int kItemValueOrder[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, 12, 13, 16, 14, 15, 17, 18, 19, 28, 20,
    21, 22, 23, 24, 25, 26, 27, 29, 30, 31, 32, 33, 34, 36, 35, 37, 38, 39, 0, 45, 40, 41, 42, 43 };

// The line's field that names the parent item (the file's field 40).
constexpr std::size_t kParentField = 39;

// Today as every stored date is written, whatever the region.
std::string import_date() { return vb::month_first_text(vb::Date()); }

// The return value says whether the lookup ran, `found` what it saw. Callers set `found` to false
// beforehand, as a lookup that fails early leaves it untouched.
bool exists(ImportSession& run, const vb::FailureReport& report, vb::AttemptLimit limit, const char* sql,
    const std::string& key, bool& found)
{
    return run.guarded(report, limit, dao::AttemptWork::Reads, [&](dao::Database& db) {
        dao::Recordset rs = db.OpenRecordset(sql, { key });
        found = !rs.Eof();
        rs.Close();
    });
}

// Only for a check that did not give Accepted: whatever is not NotStored is worded here as a loop
// in the hierarchy.
std::string parent_refusal(services::ParentCheck check, const std::string& id, const std::string& parent)
{
    const std::string start = "Equipment ID #" + id + " cannot be imported because ";
    if (check == services::ParentCheck::NotStored)
        return start + "the parent item " + parent + " does not exist!";
    if (parent == id)
        return start + "it names itself as its parent item!";
    // For example, stored item B already names A as its parent, and the line for A names B:
    // storing it would close a ring.
    return start + "its parent item " + parent + " lies below it in the hierarchy!";
}

}

std::uint8_t V_ValidateInput(ImportSession& run, const std::string& line)
{
    // Trimmed and upper-cased as the stored fields[0] is, so the lookup compares like with like.
    const std::string identifier = ImportIdentifier(line, ImportMode::Items);
    bool found = false;
    if (!exists(run, kItemLookupError, vb::AttemptLimit::RetryLimit, "Select e_ID from Equip where e_ID = ?",
            identifier, found))
        return 0;
    // The lookup reads through the run's open batch, so it also sees rows not yet committed: of
    // two lines with the ID A1, the second is refused once the first is stored.
    if (!found)
        return 1;
    run.show_entry("Equipment ID #" + identifier + " cannot be imported because equipment ID already exists!");
    return 0;
}

std::uint8_t T_ValidateInput(ImportSession& run, const std::string& line)
{
    const std::vector<std::string> fields = ImportFields(line, ImportMode::Templates);
    const std::string& name = fields[0];
    bool found = false;
    if (!exists(run, kTemplateLookupError, vb::AttemptLimit::RetryLimit,
            "Select etName from eTemplate where etName = ?", name, found))
        return 0;
    if (!found) {
        run.show_entry("Template " + name + " cannot be imported because this template doesn't exist.");
        return 0;
    }
    // One try, unreported: a failed lookup counts as a missing item.
    const std::string& item = fields[1];
    bool item_found = false;
    // The result is dropped on purpose, since item_found stays false on failure. A silent report
    // also keeps guarded() from ending the batch, which a reported failure does.
    exists(run, { "", "", "", vb::ReportKind::Silent }, vb::AttemptLimit::OneTry,
        "Select e_ID from Equip where e_ID = ?", item, item_found);
    if (item_found)
        return 1;
    run.show_entry("Template " + item + " cannot be imported because the equipment ID doesn't exist!");
    return 0;
}

bool TemplateFieldTitle(ImportSession& run, const std::string& templateName, const std::string& fieldNumber,
    std::string& title)
{
    return run.guarded(kTemplateLookupError, vb::AttemptLimit::RetryLimit, dao::AttemptWork::Reads,
        [&](dao::Database& db) {
            dao::Recordset rs = db.OpenRecordset("Select FieldTitle from UTemplate where uTemplate = ? and FieldNum = ?",
                { templateName, fieldNumber });
            // A field without a row gives an empty title and still counts as success; false is
            // kept for a failed lookup.
            title = rs.Eof() ? std::string() : vb::text_of(rs["FieldTitle"]);
            rs.Close();
        });
}

bool V_InsertRecord(ImportSession& run, const std::vector<std::string>& fields, std::string* missingParent)
{
    const std::string& parent = fields[kParentField];
    // Declared outside the block to outlive it, and set anew by each try.
    services::ParentCheck parentCheck = services::ParentCheck::Accepted;
    const bool stored = run.guarded(kItemInsertError, vb::AttemptLimit::RetryLimit, dao::AttemptWork::Writes,
        [&](dao::Database& db) {
            parentCheck = services::CheckParentItem(db, fields[0], parent);
            // Leaving without an error makes guarded() return true with nothing inserted, so
            // `stored` alone does not prove a new row; parentCheck must be looked at too.
            if (parentCheck != services::ParentCheck::Accepted)
                return;
            dao::Params values;
            values.reserve(std::size(kItemValueOrder));
            const std::string today = import_date();
            // A field number is one more than its index: the tenth entry, 11, binds fields[10] to
            // e_DateInstalled, and the fortieth, 0, binds today to Last_Updated. Columns,
            // placeholders and this order must change together.
            for (int number : kItemValueOrder)
                values.emplace_back(number == 0 ? today : fields[static_cast<std::size_t>(number - 1)]);
            db.Execute(kInsertItem, dao::dbFailOnError, values);
        });
    if (!stored)
        return false;
    // Tested before the general refusal, which would add an entry. On every other false return
    // `missingParent` keeps what the caller put there.
    if (parentCheck == services::ParentCheck::NotStored && missingParent) {
        *missingParent = parent;
        return false;
    }
    if (parentCheck != services::ParentCheck::Accepted) {
        run.show_entry(parent_refusal(parentCheck, fields[0], parent));
        return false;
    }
    run.show_imported("Imported Data: " + fields[0], "SUCCESS : Equipment Added (#" + fields[0] + " : " + fields[1] + ")");
    return true;
}

bool V_TempInsert(ImportSession& run, const std::vector<std::string>& f)
{
    const bool stored = run.guarded(kTemplateInsertError, vb::AttemptLimit::RetryLimit, dao::AttemptWork::Writes,
        [&](dao::Database& db) {
            // Deleting and inserting share one savepoint, so a failed insert brings the old value
            // back. Where no row matches, nothing is deleted and the insert simply adds one.
            db.Execute("Delete * from TemplateValue where uTemplate = ? and eID = ? and FieldNum = ?",
                dao::dbFailOnError, { f[0], f[1], f[2] });
            db.Execute("Insert into TemplateValue (uTemplate, eID, FieldNum, FieldValue) values (?, ?, ?, ?)",
                dao::dbFailOnError, { f[0], f[1], f[2], f[3] });
        });
    if (!stored)
        return false;
    // Waiting window events run here, after the block, so no handler runs inside the line's
    // savepoint.
    forms::DoEvents();
    run.show_imported("Imported Template Data: " + f[0] + "-" + f[1],
        "SUCCESS : Template Data Added (" + f[0] + " : " + f[1] + ")");
    return true;
}

}

/*
 * Looks up an item's useful life or salvage value in two steps: template name and field title give
 * a field number, then item and number give the stored text. Both public functions run this same
 * lookup and differ only in the title and the failure report they pass.
 */
#include "depreciation/TemplateLookups.h"

#include "platform/dao/Database.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Variant.h"
#include "services/Databases.h"
#include "services/ItemRows.h"
#include "services/ValueFields.h"

namespace depreciation {

namespace {

std::string TemplateFieldValue(const std::string& itemId, const std::string& templateName, std::string_view title,
    const vb::FailureReport& report)
{
    // Declared outside the retry loop so that what one attempt read outlives a later attempt that
    // fails.
    std::string result;
    vb::RetryLoop(report, [&](vb::Attempt& attempt) {
        dao::Database db = services::OpenEquipmentDb(attempt);
        std::string fieldNum;
        {
            auto rs = db.OpenRecordset("Select FieldNum from UTemplate where uTemplate = ? and FieldTitle = ?",
                { templateName, std::string(title) });
            // Trimmed and upper-cased before it serves as a key, so " a7 " becomes "A7"; a blank
            // number ends up like a missing row.
            fieldNum = rs.Eof() ? std::string() : vb::UCase(vb::Trim(vb::text_of(rs["FieldNum"])));
            rs.Close();
        }
        if (fieldNum.empty()) {
            // An earlier attempt may have set a value and then failed, so it is cleared here.
            result.clear();
            return;
        }
        // The value rows are keyed by item and field number only: a value
        // left from another template under the same number is taken too.
        services::RowCondition rows = services::ItemRows::Of(db, vb::Trim(itemId)).where("eID");
        // Goes last because its placeholder follows those of rows.sql.
        rows.params.emplace_back(fieldNum);
        auto rs = db.OpenRecordset("Select FieldValue from Templatevalue where " + rows.sql + " and FieldNum = ?",
            rows.params);
        result = rs.Eof() ? std::string() : vb::Trim(vb::text_of(rs["FieldValue"]));
        rs.Close();
    });
    return result;
}

const vb::FailureReport kLifeError { "KD343", "Retrieval Error", "Could not retrieve data from database." };
const vb::FailureReport kSalvageError { "KD344", "Retrieval Error", "Could not retrieve data from database." };

}

std::string GetUsefulLife(const std::string& itemId, const std::string& templateName)
{
    return TemplateFieldValue(itemId, templateName, services::kUsefulLifeTitle, kLifeError);
}

std::string GetSalvageValue(const std::string& itemId, const std::string& templateName)
{
    return TemplateFieldValue(itemId, templateName, services::kSalvageValueTitle, kSalvageError);
}

}

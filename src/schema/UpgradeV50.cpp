#include "schema/Upgrades.h"

#include "schema/KeysTable.h"
#include "schema/StepRunner.h"

namespace schema {

// Icon kinds of attachments stored before Word, Excel and PDF had their own,
// found by the end of the path in any letter case; and the retired category.
void UpgradeV50(const DataFiles& files)
{
    runSkippingStep(files, [](SkippingStatements& step) {
        step.execute("Update eAttach set AttachPic = 8 where right(attachpath,3) = 'DOC' or right(attachpath,4) = 'DOCX'");
        step.execute("Update eAttach set AttachPic = 7 where right(attachpath,3) = 'XLS' or right(attachpath,4) = 'XLSX'");
        step.execute("Update eAttach set AttachPic = 6 where right(attachpath,3) = 'PDF'");
        step.execute("Insert into Class (Class) values ('RETIRED')");
        seedOptions(step, options::kV50);
        step.run([&] { insertMarker(step.db(), "V50"); });
    });
}

}

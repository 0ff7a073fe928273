#include "listing/FilterLists.h"

#include "services/SharedState.h"
#include "listing/Filters.h"
#include "services/Databases.h"
#include "mainwindow/layout/frmMain.h"
#include "platform/vb/Error.h"
#include "platform/vb/GuardedBlock.h"
#include "platform/vb/Strings.h"

namespace listing {

namespace {

using mainwindow::frmMain;

const vb::FailureReport kCompaniesReport { "KD132", "Retrieval Error", "Could not retrieve data from database." };

void fill_companies(frmMain& f, vb::Attempt& attempt)
{
    vb::skip_on_error([&] { f.Combo20.clear(); });
    vb::skip_on_error([&] { f.Combo20.add_item(kAllCompanies); });
    vb::skip_on_error([&] { f.Combo9.clear(); });
    vb::skip_on_error([&] { f.Combo9.add_item(" "); });

    const std::string folder = vb::Trim(services::state().folders.gContactsDataPath);
    if (!folder.empty()) {
        auto db = services::OpenDbForAttempt(attempt, services::state().folders.gContactsDataPath + "\\gMatrix.mdb");
        auto rs = db.OpenRecordset("SELECT Company_Name from Listing order by Company_Name asc");
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string name = vb::Trim(vb::text_of(rs["Company_Name"]));
            f.Combo20.add_item(name);
            f.Combo9.add_item(name);
        }
        rs.Close();
        db.Close();
    }
    // Also without the contacts add-in.
    f.Combo20.set_text(kAllCompanies, forms::FireEvents::Yes);
}

}

void LoadCompanies()
{
    frmMain& f = mainwindow::main_window();
    if (vb::RetryLoop(kCompaniesReport, [&](vb::Attempt& attempt) { fill_companies(f, attempt); }))
        return;
    // Left without a choice, the filter's empty text would be taken as a
    // company and the listing would show no item at all; after the report
    // the filter stands on its leading entry instead.
    vb::skip_on_error([&] { f.Combo20.set_text(kAllCompanies, forms::FireEvents::Yes); });
}

}

#pragma once

#include "services/SharedState.h"
#include "platform/dao/Database.h"
#include "schema/DatabaseBuilders.h"
#include "support/TemporarySite.h"

#include <initializer_list>
#include <string>

namespace siblings::testing {

// An equipment database of its own holding the items a test shows in the
// main window, made the data folder: a link to one of them finds it stored,
// as it does on a site. Items it does not hold are gone, as another copy's
// delete leaves them.
class StoredItems {
public:
    explicit StoredItems(std::initializer_list<std::string> ids)
    {
        const std::string data = m_site.folder("data");
        schema::BuildEquipmentDatabase(data + "/gEInfo.mdb");
        auto db = dao::OpenDatabase(data + "/gEInfo.mdb");
        for (const std::string& id : ids)
            db.Execute("INSERT INTO Equip (e_ID, e_Cat) VALUES (?, 'GENERAL')", dao::dbFailOnError, { id });
        db.Close();
        services::state().data.gDataPath = data;
    }

    std::string data_folder() const { return (m_site.root() / "data").string(); }

private:
    test_support::TemporarySite m_site { "keldor-stored-items" };
};

}

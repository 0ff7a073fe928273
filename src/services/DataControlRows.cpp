#include "services/DataControlRows.h"

#include "platform/dao/Database.h"
#include "platform/forms/RowSource.h"

#include <memory>
#include <string>
#include <vector>

namespace services {

namespace {

// The grid's own connection, held while the control shows its rows.
class DatabaseRows : public forms::RowSource {
public:
    explicit DatabaseRows(const forms::RowSourceRequest& request)
        : m_db(dao::OpenDatabase(request.database_name, request.exclusive, request.read_only, request.connect))
    {
        try {
            dao::Recordset rs = m_db.OpenRecordset(request.record_source);
            const dao::Fields fields = rs.Fields();
            std::vector<dao::Field> columns;
            for (long i = 0; i < fields.Count(); ++i) {
                columns.push_back(fields(i));
                m_names.push_back(columns.back().Name());
            }
            for (; !rs.Eof(); rs.MoveNext()) {
                std::vector<vb::Variant> row;
                row.reserve(columns.size());
                for (const dao::Field& column : columns)
                    row.push_back(column.Value());
                m_rows.push_back(std::move(row));
            }
            rs.Close();
        } catch (...) {
            m_db.Close();
            throw;
        }
    }
    ~DatabaseRows() override
    {
        try {
            m_db.Close();
        } catch (...) {
        }
    }

    std::vector<std::string> field_names() const override { return m_names; }
    std::vector<std::vector<vb::Variant>> rows() const override { return m_rows; }

private:
    dao::Database m_db;
    std::vector<std::string> m_names;
    std::vector<std::vector<vb::Variant>> m_rows;
};

}

void InstallDataControlRows()
{
    forms::set_row_source_opener([](const forms::RowSourceRequest& request) -> std::unique_ptr<forms::RowSource> {
        return std::make_unique<DatabaseRows>(request);
    });
}

}

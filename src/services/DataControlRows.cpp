#include "services/DataControlRows.h"

#include "platform/dao/Database.h"
#include "platform/forms/RowSource.h"

#include <memory>
#include <string>
#include <vector>

namespace services {

namespace {

// Hands the rows of a query on to a Data control's sink as they are read.
class RowsToSink : public dao::RowReader {
public:
    explicit RowsToSink(forms::RowSink& sink)
        : m_sink(sink)
    {
    }
    void columns(const std::vector<std::string>& names) override { m_sink.take_fields(names); }
    void row(const dao::RowView& row) override
    {
        m_values.clear();
        for (int c = 0; c < row.size(); ++c)
            m_values.push_back(row.value(c));
        m_sink.take_row(m_values);
    }

private:
    forms::RowSink& m_sink;
    std::vector<vb::Variant> m_values;
};

// The grid's own connection, held while the control shows its rows; the
// rows themselves live only in the grid.
class DatabaseRows : public forms::RowSource {
public:
    explicit DatabaseRows(const forms::RowSourceRequest& request)
        : m_db(dao::OpenDatabase(request.database_name, request.exclusive, request.read_only, request.connect))
        , m_record_source(request.record_source)
    {
    }
    ~DatabaseRows() override
    {
        try {
            m_db.Close();
        } catch (...) {
        }
    }

    void read(forms::RowSink& sink) override
    {
        RowsToSink reader(sink);
        m_db.ReadRows(m_record_source, reader);
    }

private:
    dao::Database m_db;
    std::string m_record_source;
};

}

void InstallDataControlRows()
{
    forms::set_row_source_opener([](const forms::RowSourceRequest& request) -> std::unique_ptr<forms::RowSource> {
        return std::make_unique<DatabaseRows>(request);
    });
}

}

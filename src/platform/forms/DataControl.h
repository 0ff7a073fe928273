#pragma once

#include "platform/forms/Control.h"
#include "platform/forms/RowSource.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms {

class FlexGrid;

// The Data control: a database, a record source (SQL or a saved query) and
// the grids bound to it. Refresh opens the source through the row-source
// opener, raising its error, and refills the bound grids; the control keeps
// that source open until the next refresh or until its window unloads.
// When a refresh fails, the grids keep what they showed and the control
// holds no source.
//
// The records go straight into the cells of the grids as they are read: the
// control keeps none of them. While a refresh reads, on_rows_read is told
// every so often how many records it has read so far.
class DataControl : public Control {
public:
    DataControl(Form& form, const Design& design);
    ~DataControl() override;

    const std::string& database_name() const { return m_request.database_name; }
    void set_database_name(std::string name) { m_request.database_name = std::move(name); }
    const std::string& record_source() const { return m_request.record_source; }
    void set_record_source(std::string source) { m_request.record_source = std::move(source); }
    const std::string& connect() const { return m_request.connect; }
    void set_connect(std::string connect) { m_request.connect = std::move(connect); }
    bool exclusive() const { return m_request.exclusive; }
    void set_exclusive(bool on) { m_request.exclusive = on; }
    bool read_only() const { return m_request.read_only; }
    void set_read_only(bool on) { m_request.read_only = on; }

    void refresh();
    bool is_open() const { return m_source != nullptr; }
    void close();

    bool takes_focus() const override { return false; }

    std::function<void(long rows_read)> on_rows_read;

protected:
    void window_unloading() override;

private:
    friend class FlexGrid;
    friend class GridFill;
    void bind(FlexGrid& grid);
    void unbind(FlexGrid& grid);

    RowSourceRequest m_request;
    std::unique_ptr<RowSource> m_source;
    std::vector<FlexGrid*> m_grids;
};

}

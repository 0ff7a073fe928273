#include "platform/forms/DataControl.h"

#include "platform/forms/FlexGrid.h"

#include <algorithm>
#include <stdexcept>

namespace forms {

namespace {
RowSourceOpener g_opener;

// Often enough for a progress count to move smoothly, seldom enough to cost
// nothing beside reading a record.
constexpr long kRowsPerProgress = 250;
}

void set_row_source_opener(RowSourceOpener opener)
{
    g_opener = std::move(opener);
}

const RowSourceOpener& row_source_opener()
{
    return g_opener;
}

// Lays the records out as each bound grid shows them, as they come: row 0
// the field names (when the grid has fixed rows), the records after the
// fixed rows, the fields after the fixed columns.
class GridFill : public RowSink {
public:
    GridFill(DataControl& control, const std::vector<FlexGrid*>& grids)
        : m_control(control)
    {
        for (FlexGrid* grid : grids)
            m_targets.push_back({ grid, grid->fixed_rows(), grid->fixed_cols(), {} });
    }

    void take_fields(const std::vector<std::string>& names) override
    {
        for (Target& t : m_targets) {
            t.cells.reshape(t.first_row, t.first_col + static_cast<int>(names.size()));
            for (std::size_t f = 0; f < names.size() && t.first_row > 0; ++f)
                t.cells.set(0, t.first_col + static_cast<int>(f), names[f]);
        }
    }

    void take_row(const std::vector<vb::Variant>& values) override
    {
        for (Target& t : m_targets) {
            const int row = t.cells.rows();
            t.cells.reshape(row + 1, t.cells.cols());
            const std::size_t fields = static_cast<std::size_t>(t.cells.cols() - t.first_col);
            for (std::size_t f = 0; f < fields && f < values.size(); ++f)
                t.cells.set(row, t.first_col + static_cast<int>(f), text_of_value(values[f]));
        }
        if (++m_rows % kRowsPerProgress == 0 && m_control.on_rows_read)
            m_control.on_rows_read(m_rows);
    }

    // Each grid takes its cells; nothing of them stays here.
    void show()
    {
        for (Target& t : m_targets) {
            t.cells.shrink_to_fit();
            t.grid->show_source(std::move(t.cells));
        }
    }

private:
    struct Target {
        FlexGrid* grid;
        int first_row;
        int first_col;
        CellTexts cells;
    };

    // A text value is taken as it is, without the copy text_of makes.
    std::string_view text_of_value(const vb::Variant& value)
    {
        if (value.is_string())
            return value.text();
        m_text = vb::text_of(value);
        return m_text;
    }

    DataControl& m_control;
    std::vector<Target> m_targets;
    long m_rows = 0;
    std::string m_text;
};

DataControl::DataControl(Form& form, const Design& design)
    : Control(form, ControlKind::Data, design)
{
    m_request.database_name = design.database_name;
    m_request.record_source = design.record_source;
    m_request.connect = design.connect;
}

DataControl::~DataControl()
{
    for (FlexGrid* grid : m_grids)
        grid->m_data_source = nullptr;
}

void DataControl::refresh()
{
    if (!g_opener)
        throw std::logic_error("no row-source opener is set for the Data control " + name());
    // The source shown so far is let go first: one that went bad is never
    // kept, and a new one opened beside it would share its stale view of the
    // file. When the new one cannot be opened or read, the control holds none.
    close();
    std::unique_ptr<RowSource> source = g_opener(m_request);
    GridFill fill(*this, m_grids);
    source->read(fill);
    m_source = std::move(source);
    fill.show();
}

void DataControl::close()
{
    m_source.reset();
}

void DataControl::window_unloading()
{
    close();
}

void DataControl::bind(FlexGrid& grid)
{
    m_grids.push_back(&grid);
}

void DataControl::unbind(FlexGrid& grid)
{
    std::erase(m_grids, &grid);
}

}

#include "platform/forms/DataControl.h"

#include "platform/forms/FlexGrid.h"

#include <algorithm>
#include <stdexcept>

namespace forms {

namespace {
RowSourceOpener g_opener;
}

void set_row_source_opener(RowSourceOpener opener)
{
    g_opener = std::move(opener);
}

const RowSourceOpener& row_source_opener()
{
    return g_opener;
}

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
    // file. When the new one cannot be opened, the control holds none.
    close();
    std::unique_ptr<RowSource> source = g_opener(m_request);
    std::vector<std::string> fields = source->field_names();
    std::vector<std::vector<std::string>> records;
    for (const auto& row : source->rows()) {
        std::vector<std::string> texts;
        texts.reserve(row.size());
        for (const auto& value : row)
            texts.push_back(vb::text_of(value));
        records.push_back(std::move(texts));
    }
    m_source = std::move(source);
    for (FlexGrid* grid : m_grids)
        grid->show_source(fields, records);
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

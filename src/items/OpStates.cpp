#include "items/OpStates.h"

#include "services/Databases.h"
#include "services/SharedState.h"
#include "services/SiteSecrets.h"
#include "platform/dao/Database.h"
#include "platform/forms/ComboBox.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

#include <string_view>

namespace items {

namespace {

// Two middle dots (character 183) part a status from its class.
constexpr std::string_view kSeparator = "\u00B7\u00B7";

constexpr forms::Color kWorkingGreen = forms::rgb(0, 188, 0);
constexpr forms::Color kNonWorkingRed = forms::rgb(255, 0, 0);

struct StatusLook {
    forms::Color back;
    forms::Color text;
    bool bold;
};

StatusLook look_of(const std::string& element)
{
    if (element.ends_with('1'))
        return { kWorkingGreen, forms::kBlack, false };
    if (element.ends_with('0'))
        return { kNonWorkingRed, forms::kWhite, true };
    return { forms::kWhite, forms::kBlack, false };
}

void paint(forms::ComboBox& status, const StatusLook& look)
{
    vb::skip_on_error([&] { status.set_back_color(look.back); });
    vb::skip_on_error([&] { status.set_fore_color(look.text); });
    vb::skip_on_error([&] { status.set_font_bold(look.bold); });
}

void read_rows(std::vector<std::string>& states, dao::Recordset& rs)
{
    while (!rs.Eof()) {
        // The list always ends with its empty element: grow it, then fill
        // the element before the new last one.
        states.emplace_back();
        vb::skip_on_error([&] {
            states[states.size() - 2] = vb::text_of(rs["Op_Status"]) + std::string(kSeparator)
                + vb::text_of(rs["OpState"]);
        });
        // A row that cannot be left ends the reading rather than looping on it.
        if (!vb::skip_on_error([&] { rs.MoveNext(); }))
            break;
    }
}

}

std::vector<std::string>& gOpStates()
{
    static std::vector<std::string> states { std::string() };
    return states;
}

void LoadOpStates()
{
    auto& states = gOpStates();
    states.assign(1, std::string());
    dao::Database db;
    dao::Recordset rs;
    vb::skip_on_error([&] {
        db = services::OpenEquipmentDb();
    });
    vb::skip_on_error([&] { rs = db.OpenRecordset("SELECT * FROM OpStatus"); });
    vb::skip_on_error([&] { read_rows(states, rs); });
    vb::skip_on_error([&] { rs.Close(); });
    vb::skip_on_error([&] { db.Close(); });
}

void ColorOpStatus(forms::ComboBox& status)
{
    const auto& states = gOpStates();
    const std::string& text = status.text();
    for (std::size_t i = 0; i + 1 < states.size(); ++i) {
        const std::string& element = states[i];
        const auto cut = element.find(kSeparator);
        // An element without its separator was never written: it names no status.
        if (cut == std::string::npos || std::string_view(element).substr(0, cut) != text)
            continue;
        paint(status, look_of(element));
        return;
    }
    paint(status, { forms::kWhite, forms::kBlack, false });
}

}

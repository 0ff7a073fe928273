#pragma once

#include <functional>
#include <string>
#include <vector>

namespace forms {
class Picture;
}

namespace reports {

class frmResource;

// The categories and counts behind the chart's bars; index 0 is empty and
// never shown, index k is bar k.
struct ChartData {
    std::vector<std::string> gChartCategories { "" };
    std::vector<std::string> gChartCounts { "" };
};
const ChartData& chart_data();

// Builds the chart from the database and shows it modal; KD159 and no
// window when the database cannot be read.
void ShowCategoryBreakdown();

// A bar selected: its count in the window, or the jump to its category.
void SelectCategoryBar(frmResource& f, int series);

// The category transfer belongs to the administration tools, which install
// it here; until then the transfer button opens nothing.
struct CategoryTransferService {
    std::function<void(const forms::Picture& logo)> ShowCategoryTransfer;
};
CategoryTransferService& category_transfer();

}

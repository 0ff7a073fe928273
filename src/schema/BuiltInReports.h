#pragma once

#include <array>
#include <string_view>
#include <vector>

// The 32 built-in reports. They live only as rows of Reports: the first step
// seeds them and five later steps rewrite some of them by their titles. Texts
// are kept exactly as stored, blanks included; they hold no apostrophe except
// the empty text constant of No. 32, so none holds the "~" that stands for one.
namespace schema::reports {

struct BuiltInReport {
    int number; // the order the first step inserts them in
    std::string_view title;
    std::string_view minAccess; // "0" read-only and up, "2" administrators
    std::string_view sql;       // the final text
};

// A text that one step writes and a later step replaces.
struct ReportText {
    int number;
    std::string_view title; // the title the writing statement names
    std::string_view sql;
};

extern const std::array<BuiltInReport, 32> kBuiltInReports;
extern const std::array<ReportText, 11> kV20Texts;
extern const std::array<ReportText, 7> kV23Texts;
extern const std::array<ReportText, 9> kV25Texts;
extern const std::array<ReportText, 2> kV27Texts;

// No. 20 bore a misspelt title until the step that renamed it.
inline constexpr std::string_view kOldWarrantyTitle = "EQUIPMENT STILL UNDER WARANTY";
inline constexpr std::string_view kWarrantyTitle = "EQUIPMENT STILL UNDER WARRANTY";

const BuiltInReport& builtIn(int number);

// The row as the first step inserts it: its earlier text and, for No. 20, its
// earlier title, where a later step replaced them.
ReportText writtenByV20(int number);
ReportText writtenByV23(int number);
ReportText writtenByV25(int number);
ReportText writtenByV27(int number);

// The reports that filter, order or show the items' dates. The stored dates
// are month-first texts whatever the region, so these reports read them as
// dates month first: compared and ordered as dates, shown in the host's
// format. Earlier they compared and ordered the texts, and read them the
// region's way.
inline constexpr int kDateReports[] = { 10, 20, 21, 26, 27, 28, 29, 30, 31 };

// Every text the earlier steps wrote for a report, in the order they wrote
// them; the last is what a site held before its final text. Empty for a
// report whose first text is its final one.
std::vector<std::string_view> earlierTexts(int number);

}

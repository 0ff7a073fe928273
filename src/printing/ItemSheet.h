#pragma once

#include "printing/PrintPreview.h"
#include "printing/PrintTemplate.h"

#include <array>
#include <string>
#include <vector>

namespace printing {

// What the host library and the item's template give a sheet.
struct SheetDetails {
    std::array<std::string, 9> company;  // compinfo 1..9
    std::array<std::string, 4> support;  // gSupport 1..4
    std::array<std::string, 13> fieldNames;
    std::array<std::string, 13> fieldValues;
};

// The company and support texts through one host library session; each
// call that fails leaves its text empty.
void ReadHostDetails(SheetDetails& details);
// The 13 template field names and values of an item. An item without a
// template leaves them empty; false when the item's row is gone.
bool ReadTemplateFields(const std::string& identifier, SheetDetails& details);

// The rules of the item sheet, in the standard order, for the item the main
// window shows. The report printout changes a few of them.
std::vector<ReplacementTag> StandardRules(const SheetDetails& details, bool financial_view);
// Sets the value of one rule of a list.
void SetRuleValue(std::vector<ReplacementTag>& rules, std::string_view tag, std::string value);

// Whether the signed-in account may see the financial tags' values.
bool FinancialViewAllowed();

// What became of one item print.
struct ItemPrintResult {
    bool pageWritten = false;
    bool itemGone = false; // another copy deleted the item: it was let go of, and that said
    PrintOutcome outcome = PrintOutcome::NotPrinted;
    std::string failure;        // why the printer did not print it
    bool acceptsNoJobs = false; // the printer refused it as it refuses every job
};

// Who tells the user that the printer failed the sheet: the item print,
// with its own report, or the caller, which prints many sheets and names
// every one not printed once.
enum class PrinterFailures { Reported, ToCaller };

// The main window's print button: the sheet of the item shown, previewed or
// printed directly; with gSuppressPreview only the page is written. A shown
// item that another copy deleted is let go of everywhere, as any place that
// finds an item gone does, and nothing is written.
ItemPrintResult PrintItemSheet(PrinterFailures failures = PrinterFailures::Reported);

// The e-mail window's page: writes the shown item's sheet without showing
// anything. Its path, "" when no page was written; itemGone when that was
// because the item is gone (already said).
struct ItemSheetPage {
    std::string path;
    bool itemGone = false;
};
ItemSheetPage WriteItemSheetPage();

inline constexpr std::string_view kItemTemplate = "tblpnt.htm";
inline constexpr std::string_view kItemPage = "tbltmp.htm";

}

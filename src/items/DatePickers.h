#pragma once

namespace items {

// The four dates of an item, each with its calendar button in the
// FINANCIAL section.
enum class ItemDate {
    Purchased, // Command29: Text7 and its twin Text20
    Installed, // Command30: Text8 and Text22
    Warranty,  // Command33: Text9 and Text23
    Retired,   // Command32: Text10 and Text24
};

// The calendar button of a date (and F2 in its field): opens the host's
// calendar on the field's date and writes the picked date into the field, in
// the host's date format, and into its hidden twin as "MM/DD/YYYY". Closing
// the calendar without a pick changes nothing. Retried up to the retry
// limit; then the button's failure report (KD703 to KD706).
void PickItemDate(ItemDate date);

// The tool bar's calendar: the host's calendar on today's date, view only.
// Changes no field; its failure report is KD702.
void ShowToolbarCalendar();

}

#pragma once

#include <string>

namespace depreciation {

class frmDepreciationTypes;

// The whole number an option stands for: its leading number rounded half
// to even, 0 outside the 16-bit range.
int OptionNumber(const std::string& option);

// Fills the window's choices from the depreciation options.
void LoadDepreciationSettings(frmDepreciationTypes& w);

// Stores the window's choices in one transaction, then takes them into the
// running options and closes the window; after the last failed try KD342
// is reported and the window stays open.
void SaveDepreciationSettings(frmDepreciationTypes& w);

// The administration window's "DEPRECIATION SETUP".
void ShowDepreciationSetup();

void ConnectDepreciationSettings();

}

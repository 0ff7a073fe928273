#pragma once

namespace lookups {

// Each rebuilds one lookup list of the main window whole from its table
// (blank entry " " first; none in the category list), trimmed values in the
// lists' own order. The building and operating-status fillers also rebuild
// their listing filter and end with its leading entry chosen. After the last
// failed try each gives its failure report; the caller is not told.
void FillTemplateCombo();
void FillCategoryCombo();
void FillOpStatusCombo();
void FillCostCenterCombo();
void FillDepPercentCombo(); // " " and 0% to 100%, in that order; no database
void FillDepPeriodCombo();
void FillCurrencyCombo();
void FillBuildingCombo();
void FillFloorCombo();
void FillLineCombo();
void FillStateCombo();   // upper case
void FillCountryCombo(); // upper case
void FillParentItemCombo(); // "ID : DESC", upper case
void FillUnitCombos();

}

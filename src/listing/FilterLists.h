#pragma once

namespace listing {

// Refills the category filter with " ALL CATEGORIES" and the categories, and
// chooses again what it had; when that differs from the shown item's category
// the filter goes to " ALL CATEGORIES" and the listing is rebuilt, so a saved
// item stays in the listing. Reports KD118 after its last try.
void LoadCategoryFilter();

// Fills the company filter (" ALL COMPANIES" first, and chosen) and the
// manufacturer field (" " first) with the companies of the contacts add-in,
// when it is installed. Reports KD132 after its last try.
void LoadCompanies();

}

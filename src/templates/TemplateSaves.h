#pragma once

namespace templates {

// SAVE: stores the 13 values of the main window's item under the main
// window's template, replacing every value the item held, and stamps the
// item as updated; all of it or nothing. Refused while the main window adds
// an item whose identifier another item already has.
void SaveTemplateValues();

// Save-template: stores the 13 field titles of the main window's template,
// asking once before it overwrites an existing template; all or nothing.
void SaveTemplateDefinition();

// DELETE: removes all of the item's values after a confirmation.
void DeleteTemplateValues();

}

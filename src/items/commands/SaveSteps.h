#pragma once

// Private to the item commands.

namespace items {

enum class ShowSection { No, Yes };

// The refusal of an identifier that another item has: a new item's shows
// the GENERAL section first and puts the focus in the identifier field.
void RefuseTakenIdentifier(ShowSection section);

}

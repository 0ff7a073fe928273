#pragma once

#include <cstdint>
#include <string>

namespace views {

class frmEquipView;

// Shows one item read-only in frmEquipView for another program: the
// identifier upper-cased, trimmed and bound. 1 when shown (modeless, brought
// to the front); 0 when no item has it, silently; 0 after the KD157 report
// when the data folder cannot be found or the database cannot be read.
std::uint8_t ShowItemView(const std::string& identifier);

// The window's own handlers; its constructor connects them.
void ConnectItemView(frmEquipView& f);

}

#pragma once

namespace depreciation {

// Connects the depreciation windows, the main window's depreciation button
// and the opener of the depreciation settings in the administration window.
void ConnectDepreciation();

}

#pragma once

namespace printing {

// The print buttons of the main window and the hierarchy printout's hook.
void ConnectPrinting();

}

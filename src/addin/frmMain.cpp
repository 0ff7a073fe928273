/*
 * Builds a captioned window whose timer starts disabled, so no tick arrives until other code
 * enables it; the interval is in milliseconds.
 */
#include "addin/frmMain.h"

namespace addin {

namespace {

forms::FormDesign window_design()
{
    forms::FormDesign design;
    design.name = "frmMain";
    design.caption = "Keldor";
    return design;
}

forms::Design timer_design()
{
    forms::Design design;
    design.name = "Timer1";
    design.enabled = false;
    design.interval = 10;
    return design;
}

}

frmMain::frmMain()
    : Form(window_design())
    , Timer1(add<forms::Timer>(timer_design()))
{
}

}

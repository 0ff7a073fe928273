#include "mainwindow/commands/ConnectMainCommands.h"

#include "mainwindow/commands/DetailKeys.h"
#include "mainwindow/layout/frmMain.h"

#include "platform/forms/Windows.h"
#include "platform/vb/Error.h"

namespace mainwindow {

void ConnectMainCommands()
{
    ConnectDetailKeys();
}

}

/*
 * Wires the attachment and image windows into the program at startup level: their own events
 * first, then the shared openers, then two main-window controls.
 */
#include "attachments/ConnectAttachments.h"

#include "attachments/Attachments.h"
#include "attachments/ImageBrowser.h"
#include "attachments/ImageZoom.h"

#include "mainwindow/layout/frmMain.h"
#include "platform/forms/Windows.h"
#include "services/ImageServices.h"

namespace attachments {

void ConnectAttachments()
{
    ConnectAttachmentWindows();
    ConnectImageZoom();
    ConnectImageBrowser();
    // Bound by reference, so the openers land in the shared object and not in a local copy.
    services::ImageServices& hooks = services::image_services();
    hooks.ShowImageZoom = [](const forms::Picture& picture) { ShowImageZoom(picture); };
    hooks.ShowAttachments = [](bool editing) { ShowAttachments(editing); };
    hooks.ShowImageBrowser = [] { ShowImageBrowser(); };
    forms::connect<mainwindow::frmMain>([](mainwindow::frmMain& f) {
        f.Command12.on_click = [] { ShowMainWindowAttachments(); };
        f.imgSearch.on_click = [] { ShowImageBrowser(); };
    });
}

}

/*
 * Connects the handlers of the template window and its copy window.
 */
#include "templates/ConnectTemplates.h"

#include "templates/TemplateCopy.h"
#include "templates/TemplateWindow.h"

namespace templates {

void ConnectTemplates()
{
    ConnectTemplateWindow();
    ConnectTemplateCopyWindow();
}

}

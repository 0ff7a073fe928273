#pragma once

namespace templates {

// The template window and its copy window.
void ConnectTemplates();

}

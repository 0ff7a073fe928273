#pragma once

#include <array>
#include <string>

namespace templates {

// What goes on the clipboard, read at the moment of copying: the main
// window's identifier and description, and the template window's rows.
struct TemplateCopySource {
    bool withTitles = true;
    bool identifier = false;  // checked boxes
    bool description = false;
    std::array<bool, 13> fields {};
    std::string identifierText;
    std::string descriptionText;
    std::array<std::string, 13> titles {};
    std::array<std::string, 13> values {};
};

// One line per checked field, each ending in CR LF, texts taken unchanged.
std::string TemplateClipboardText(const TemplateCopySource& source);

// The template window's copy button: opens the copy window afresh, its
// field boxes captioned with the trimmed titles and blank-titled ones
// unchecked and disabled, modal over the template window.
void ShowTemplateCopyWindow();

// The copy window's copy button: empties the clipboard, asks whether titles
// go with the data, and puts the chosen lines on it. The window stays open.
void CopyTemplateFieldsToClipboard();

// The copy window's handlers.
void ConnectTemplateCopyWindow();

}

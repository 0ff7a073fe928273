#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "printing/TagFilling.h"

namespace printing {

// One line of the tag legend: the tag, its meaning and its kind.
struct TagLegendEntry {
    std::string tag;
    std::string legend;
    TagKind kind;
};

// "_F01!" .. "_F98!".
std::string FieldTag(int number);

// The 99 tags of the legend in order: "////USER\\\\" then "_F01!" to "_F98!".
const std::vector<TagLegendEntry>& TagLegend();
// The kind the legend gives a tag (Inline for one it does not hold).
TagKind KindOfTag(std::string_view tag);

// The templates lie in the program folder and are only read; the pages are
// written into a folder of the signed-in user, so that a shared program
// folder needs no write access and one user's page never shows another's.
std::string TemplatePath(std::string_view file_name);
std::string PageFolder();
std::string PagePath(std::string_view file_name);
// Tests and the benchmark point the pages elsewhere; "" restores the default.
void set_page_folder(std::string folder);

// Removes from the pages folder what prints killed while they wrote left
// there: the temporaries of pages that no running copy of the program still
// writes (two copies share the folder; a running write holds its own).
void RemoveLeftOverPages();

// Copies the template into the page, line by line, through the rules, each
// line written as it is made (FillTemplateLines). A template that cannot be
// read raises before the page is touched; the page is replaced only when it
// was written whole, so a failed or stopped fill leaves the page of the
// previous print as it was. Characters the page's code page lacks are
// written as HTML character references. What killed prints left in the
// pages folder goes first.
void FillPrintTemplate(std::string_view template_name, std::string_view page_name,
    const std::vector<ReplacementTag>& rules);

}

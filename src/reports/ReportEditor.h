#pragma once

#include <string>

namespace forms {
class Picture;
}

namespace reports {

class frmRepEdit;
class frmInputBox;

// What the administration window's editor button does after the titles are
// loaded: the logo, then the editor shown modal. Refused, silently, to an
// account whose effective level is not "2".
void ShowReportEditor(const forms::Picture& logo);

// The editor's steps, each on the selected title (the text of List1).
void LoadSelectedReport(frmRepEdit& f);
void SaveSelectedReport(frmRepEdit& f);
void DeleteSelectedReport(frmRepEdit& f);
void TestRunSelectedReport(frmRepEdit& f);
void ShowReportVariables(frmRepEdit& f);
void ZoomReportSql(frmRepEdit& f);

// The seven lines the variables window shows, joined by CR LF.
std::string ReportVariablesText();

void ConnectReportEditor(frmRepEdit& f);

// The New Report window: the key filter of its box and the creation.
void FilterNewReportKey(frmInputBox& f, int& keyAscii);
void CreateNewReport(frmInputBox& f);
void ConnectNewReport(frmInputBox& f);

}

#pragma once

class QPrintDialog;

namespace qtview {

// The print dialog checks a file chosen to print to before it closes: it
// opens the file to see that it can be written, and removes it again by
// its name when it did not exist. Named by a symbolic link to a file not
// yet written, that would leave an empty file at the link's end and take
// the link away, so that the print replaced the link with a file of its
// own. The dialog is made to check, and the print to write, the file at
// the end of the links instead, as every file the program replaces is
// written through its links.
void choose_print_files_through_links(QPrintDialog& dialog);

}

#pragma once

#include "platform/forms/PrintResult.h"

class QPrinter;
class QWidget;

namespace qtview {

class SlicedPage;

// The printer is a queue of the print system, rather than a file the print
// writes.
bool prints_on_queue(const QPrinter& printer);

// Prints the page on the printer's queue: laid out as every print is, into
// a PDF of the sheets the print dialog chose, handed to the print server
// with the dialog's options (copies are the queue's to make), and followed
// until the server has printed it or says why not. The note of how far the
// print has come stands over `owner` all the while; Stop gives the job up.
//
// A job still waiting its turn behind others' jobs on a queue that prints,
// after a few seconds, or still printing after a minute, is taken as
// printed: the server has it, and nothing says it will not print.
forms::PrintResult print_on_queue(SlicedPage& page, QPrinter& printer, QWidget* owner);

}

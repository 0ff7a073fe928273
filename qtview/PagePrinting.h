#pragma once

class QPrinter;

namespace qtview {

class SlicedPage;

// Prints the page on the printer: a page of one slice as one document, a
// long page slice by slice, so that no more than a slice is laid out at a
// time. False when the printer refused (no such printer, no file to write).
bool print_page(const SlicedPage& page, QPrinter& printer);

}

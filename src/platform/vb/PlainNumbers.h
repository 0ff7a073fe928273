#pragma once

// Numbers as the program stores, compares and hands them on: digits with
// "." before the decimals, whatever the user's region. The C library reads
// and writes numbers in the process's locale, which a windowed program
// takes from the region (its toolkit sets it from the environment), so
// these go round it.

#include <locale.h>

namespace vb {

// strtod as the "C" locale reads: "1234.56" is 1234.56 in every region.
double plain_strtod(const char* text, char** end = nullptr);

// While alive, the C library on this thread reads and writes numbers as
// the "C" locale does, for a library that formats its own numbers with it
// (the workbook writer). Thread-local: another thread needs its own.
class PlainNumbersOnThisThread {
public:
    PlainNumbersOnThisThread();
    ~PlainNumbersOnThisThread();
    PlainNumbersOnThisThread(const PlainNumbersOnThisThread&) = delete;
    PlainNumbersOnThisThread& operator=(const PlainNumbersOnThisThread&) = delete;

private:
    locale_t m_previous;
};

}

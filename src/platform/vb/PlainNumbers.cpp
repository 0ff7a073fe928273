#include "platform/vb/PlainNumbers.h"

#include <cstdlib>

namespace vb {

namespace {

// Made once and never freed: threads may still use it as the process ends.
locale_t c_locale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}

double plain_strtod(const char* text, char** end) { return strtod_l(text, end, c_locale()); }

PlainNumbersOnThisThread::PlainNumbersOnThisThread()
    : m_previous(uselocale(c_locale()))
{
}

PlainNumbersOnThisThread::~PlainNumbersOnThisThread() { uselocale(m_previous); }

}

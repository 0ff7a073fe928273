// Starts the application the program's windows run in, then says on one
// line how the C library writes a number, how the user's region writes its
// decimal separator, and which region the dates follow: "2.5 , de_DE.UTF-8".

#include "qtview/ProgramApplication.h"

#include "platform/vb/RegionalNumbers.h"

#include <QByteArray>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qtview::ProgramApplication application(argc, argv);
    std::printf("%.1f %s %s\n", 2.5, vb::regional_number_form().decimal.c_str(), std::setlocale(LC_TIME, nullptr));
    return 0;
}

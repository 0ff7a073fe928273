#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include "RealRegion.h"

namespace {

// The toolkit takes the C library's locale from the user's region as the
// program starts; the program then keeps the C library's numbers at "C"
// (what it stores, compares and hands to other libraries is written with a
// point), while its dates and shown numbers still follow the region.
TEST(ProgramNumbersTest, TheProgramsNumbersStayPlainWhileItsRegionStaysTheUsers)
{
    for (const char* name : { "de_DE.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8" }) {
        std::string why;
        const auto folder = keldor::testing::built_locale_folder(name, why);
        ASSERT_TRUE(folder) << why;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LOCPATH", QString::fromStdString(*folder));
        environment.insert("LANG", name);
        environment.insert("LC_ALL", name);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KELDOR_PROGRAM_NUMBERS), {});
        ASSERT_TRUE(program.waitForFinished(60000)) << name;
        const std::string decimal = std::string(name) == "en_US.UTF-8" ? "." : ",";
        EXPECT_EQ(program.readAllStandardOutput().toStdString(), "2.5 " + decimal + " " + name + "\n") << name;
    }
}

}

/*
 * Checks the settings a site keeps in its site.ini: how new values are drawn, and how a file is
 * loaded, changed and saved again. Loading keeps the lines it does not understand, so that saving
 * can write them back in their places. What could not survive that round trip is refused by set,
 * before it reaches a file. The files are made in temporary folders, one for each test that needs
 * it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "platform/vb/Error.h"
#include "platform/vb/TempFolder.h"
#include "platform/win/SiteSettings.h"

using win::SiteSettings;

namespace {

// True for an empty text as well, so the callers check the length separately. The cast matters
// because passing a negative char to the <cctype> functions is undefined.
bool all_of_class(const std::string& text, int (*is_class)(int))
{
    for (const char c : text) {
        if (!is_class(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

}

TEST(SiteSettingsTest, NewSiteValuesHaveTheirForms)
{
    const SiteSettings a = SiteSettings::new_site();
    const SiteSettings b = SiteSettings::new_site();

    const std::string override_code = a.value(SiteSettings::kOverrideCode);
    // Stops the test on a wrong length, since the next lines index into the text. The form is a
    // dollar sign and six digits.
    ASSERT_EQ(override_code.size(), 7u);
    EXPECT_EQ(override_code[0], '$');
    EXPECT_TRUE(all_of_class(override_code.substr(1), std::isdigit));
    EXPECT_EQ(a.value(SiteSettings::kHostAccessValue).size(), 5u);
    EXPECT_EQ(a.value(SiteSettings::kCheckOutCode).size(), 6u);
    EXPECT_EQ(a.value(SiteSettings::kCertAnswer).size(), 7u);
    EXPECT_EQ(a.value(SiteSettings::kCertificateText).size(), 23u);
    EXPECT_GE(a.value(SiteSettings::kDatabasePassword).size(), 16u);
    EXPECT_TRUE(all_of_class(a.value(SiteSettings::kDatabasePassword), std::isalnum));
    // Drawn per site, not fixed in the code.
    EXPECT_NE(a.value(SiteSettings::kDatabasePassword), b.value(SiteSettings::kDatabasePassword));
}

TEST(SiteSettingsTest, SavedValuesReadBackAndOthersKeepTheirLines)
{
    TempFolder folder;
    // Mixes line endings, blanks around the equals sign, a comment and a line that is no setting.
    // The key is trimmed but the value keeps its blanks, and just the first equals sign divides
    // them, giving " pw=with=equals ".
    folder.write("site.ini", "# site of PLANT 2\r\nDatabasePassword = pw=with=equals \r\nnot a setting\n\nCertAnswer=ABC1234\n");
    // The name differs in case from the file written above and must still find it.
    SiteSettings settings = SiteSettings::load(folder / "SITE.INI");
    EXPECT_EQ(settings.value(SiteSettings::kDatabasePassword), " pw=with=equals ");
    EXPECT_EQ(settings.value(SiteSettings::kCertAnswer), "ABC1234");
    EXPECT_EQ(settings.value(SiteSettings::kOverrideCode, "fallback"), "fallback");
    // Asking with a fallback does not store the fallback.
    EXPECT_FALSE(settings.contains(SiteSettings::kOverrideCode));

    // A key already in the file is changed on its own line, while a new one goes to the end.
    // Saving writes plain line feeds, even for lines that came with a carriage return.
    settings.set(SiteSettings::kCertAnswer, "XYZ7654");
    settings.set(SiteSettings::kOverrideCode, "$123456");
    settings.save(folder / "site.ini");
    EXPECT_EQ(folder.read("site.ini"),
        "# site of PLANT 2\nDatabasePassword= pw=with=equals \nnot a setting\n\nCertAnswer=XYZ7654\nOverrideCode=$123456\n");
    const SiteSettings again = SiteSettings::load(folder / "site.ini");
    EXPECT_EQ(again.value(SiteSettings::kDatabasePassword), " pw=with=equals ");
    EXPECT_EQ(again.value(SiteSettings::kOverrideCode), "$123456");
}

TEST(SiteSettingsTest, ANewFileIsPrivateAndReplacedWhole)
{
    TempFolder folder;
    const SiteSettings settings = SiteSettings::new_site();
    settings.save(folder / "site.ini");
    struct stat info {};
    ASSERT_EQ(::stat((folder / "site.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(SiteSettings::load(folder / "site.ini").value(SiteSettings::kHostAccessValue),
        settings.value(SiteSettings::kHostAccessValue));
    // One entry in the folder means that saving left no working file beside the result.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// Such keys would come back changed or not at all: "a=b" would be divided at its equals sign, "#x"
// would read as a comment and " padded" would lose its blank. A line break in a value would end
// its line early.
TEST(SiteSettingsTest, RefusesWhatCouldNotBeReadBack)
{
    SiteSettings settings;
    for (const char* key : { "", "a=b", "#x", "two\nlines", " padded" })
        EXPECT_THROW(settings.set(key, "v"), vb::Error) << key;
    EXPECT_THROW(settings.set("Key", "line\rbreak"), vb::Error);
    // A refused value leaves no trace of its key.
    EXPECT_FALSE(settings.contains("Key"));
    EXPECT_THROW(SiteSettings::load("/nonexistent/site.ini"), vb::Error);
    TempFolder folder;
    // Saving does not create a missing folder; it raises an error.
    EXPECT_THROW(settings.save(folder / "missing/site.ini"), vb::Error);
}

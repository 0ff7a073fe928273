/*
 * Checks how Null compares and converts to text, which exceptions the error-skipping wrapper
 * swallows, and how an error is written out.
 */
#include <gtest/gtest.h>

#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

using vb::Variant;

TEST(VariantTest, NullStaysApartFromEmptyTextAndEmpty)
{
    EXPECT_FALSE(Variant::null() == Variant(""));
    EXPECT_FALSE(Variant::null() == Variant());
    EXPECT_EQ(vb::text_of(Variant::null()), "");
    EXPECT_EQ("0" + vb::text_of(Variant::null()), "0");
}

TEST(VariantTest, SkipOnErrorSkipsOnlyOurErrors)
{
    int reached = 0;
    // The result tells whether the callable ran to its end: false here because the raised
    // vb::Error was swallowed.
    EXPECT_FALSE(vb::skip_on_error([&] { vb::raise(380, "Invalid property value"); }));
    EXPECT_TRUE(vb::skip_on_error([&] { ++reached; }));
    EXPECT_EQ(reached, 1);
    // A standard exception passes through, so program faults are not hidden along with vb errors.
    EXPECT_THROW(vb::skip_on_error([] { throw std::logic_error("fault"); }), std::logic_error);
}

TEST(VariantTest, ErrorFormatsAsLastErrorText)
{
    vb::Error e(-2147217900, "DAO.Database", "Syntax error");
    EXPECT_EQ(e.format_last_error(), "DAO.Database: -2147217900: Syntax error");
}

/*
 * Checks GetAttrValue on tag texts. It takes the first place where the name is followed directly
 * by '=', even inside another value or at the end of a longer name. A quoted value runs to its own
 * quote or the end of the text, and a bare value runs to a space. Each row runs again upper-cased
 * with a lower-case name.
 */
#include "engine/HTMLTools.h"

#include <string_view>

#include <gtest/gtest.h>

#include "tests/engine/EngineTestSupport.h"

namespace brv::engine {
namespace {

using text::UpperAscii;

struct TAttrCase
{
    const char* Name;
    std::string_view Tag;
    std::string_view Expected; // the value of Name
};

TEST(GetAttrValue, ReadsTheFirstNameEqualsInTheTag)
{
    const TAttrCase cases[] = {
        {"DoubleQuotes", R"(meta name="Keywords" content="x")", "Keywords"},
        {"Apostrophes", R"(meta name='a "b"' x)", R"(a "b")"},
        {"BareValueEndsAtSpace", "meta name=ab c", "ab"},
        {"LineBreakDoesNotEndABareValue", "meta name=a\nb c", "a\nb"},
        {"MissingEndMarkTakesTheRest", R"(meta name="a b)", "a b"},
        {"EmptyQuotedValue", R"(meta name="")", ""},
        {"Absent", R"(meta content="x")", ""},
        {"SpaceBeforeEqualsPreventsTheMatch", "meta name = x", ""},
        {"InsideAnotherValue", R"(meta content="name=x" name=y)", R"(x")"},
        {"SuffixOfAnotherName", "meta data-name=z", "z"},
        {"ValueAtTheEnd", "meta name=", ""},
    };
    for (const TAttrCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GetAttrValue(c.Tag, "Name"), c.Expected);
        // Names match in any case; the value keeps its own.
        EXPECT_EQ(GetAttrValue(UpperAscii(c.Tag), "name"), UpperAscii(c.Expected));
    }
}

} // namespace
} // namespace brv::engine

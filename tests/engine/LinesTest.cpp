/*
 * Checks SplitLines: a line ends at CR LF, at a lone CR or at a lone LF. A break at the very end
 * adds no empty line, LF then CR is two breaks, and every other byte stays in its line.
 */
#include "engine/Lines.h"

#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace brv::engine {
namespace {

struct TLinesCase
{
    const char* Name;
    std::string_view Text;
    std::vector<std::string_view> Expected;
};

// Given an explicit length of 6, so the NUL and the byte after it belong to the view.
constexpr std::string_view NulLine("\xe4\xb8\xad\t\0x", 6);

TEST(SplitLines, BreaksAtCrLfLoneCrAndLoneLf)
{
    const TLinesCase cases[] = {
        {"Empty", "", {}},
        {"NoBreak", "a", {"a"}},
        {"FinalBreakMakesNoEmptyLine", "a\n", {"a"}},
        {"CrLf", "a\r\nb\r\n", {"a", "b"}},
        {"LoneCr", "a\rb\r", {"a", "b"}},
        {"LoneLf", "a\nb", {"a", "b"}},
        {"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        {"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
        {"OnlyABreak", "\r\n", {""}},
        {"BlankLinesKept", "\n\na\n\n", {"", "", "a", ""}},
        {"OtherBytesAndNulPass", NulLine, {NulLine}},
    };
    for (const TLinesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SplitLines(c.Text), c.Expected);
    }
}

} // namespace
} // namespace brv::engine

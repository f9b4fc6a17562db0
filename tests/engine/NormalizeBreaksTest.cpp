/*
 * Checks both forms of NormalizeBreaks: the one that returns a view and uses the storage only when
 * needed, and the one that rewrites a string in place. Both must turn each CR LF, lone CR and lone
 * LF into one LF. Both must end non-empty text with exactly one LF. The view form must give back
 * the caller's own bytes when nothing changes.
 */
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/HTMLParse.h"

namespace brv::engine {
namespace {

struct TBreaksCase
{
    const char* Name;
    std::string_view Text;
    std::string_view Expected;
};

constexpr std::string_view NulLine("\xe4\xb8\xad\t\0x", 6);
constexpr std::string_view NulLineEnded("\xe4\xb8\xad\t\0x\n", 7);

TEST(NormalizeBreaks, OneLfForCrLfLoneCrAndLoneLfAndOneAtTheEnd)
{
    const TBreaksCase cases[] = {
        {"Empty", "", ""},
        {"NoBreak", "a", "a\n"},
        {"FinalBreakMakesNoEmptyLine", "a\n", "a\n"},
        {"CrLf", "a\r\nb\r\n", "a\nb\n"},
        {"LoneCr", "a\rb\r", "a\nb\n"},
        {"LoneLf", "a\nb", "a\nb\n"},
        {"LfCrIsTwoBreaks", "a\n\rb", "a\n\nb\n"},
        {"CrCrLf", "a\r\r\nb", "a\n\nb\n"},
        {"OnlyABreak", "\r\n", "\n"},
        {"BlankLinesKept", "\n\na\n\n", "\n\na\n\n"},
        {"OtherBytesAndNulPass", NulLine, NulLineEnded},
    };
    for (const TBreaksCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string storage;
        EXPECT_EQ(NormalizeBreaks(c.Text, storage), c.Expected);
        std::string owned(c.Text); // the same where the page lies
        NormalizeBreaks(owned);
        EXPECT_EQ(owned, c.Expected);
    }
}

TEST(NormalizeBreaks, TextThatNeedsNoChangeIsNotCopied)
{
    std::string storage;
    const std::string_view text = "a\nb\n";
    // Equal data pointers show that the view points at the given text and no copy went into
    // storage.
    EXPECT_EQ(NormalizeBreaks(text, storage).data(), text.data());
}

} // namespace
} // namespace brv::engine

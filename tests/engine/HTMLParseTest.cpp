#include "engine/HTMLParse.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Lines.h"

namespace brv::engine {
namespace {

// One handler call: a text run or a tag, with what the buffer held.
struct TCall
{
    bool IsTag;
    std::string Text;
    bool operator==(const TCall&) const = default;
};

TCall Text(std::string_view s)
{
    return {false, std::string(s)};
}

TCall Tag(std::string_view s)
{
    return {true, std::string(s)};
}

void PrintTo(const TCall& call, std::ostream* os)
{
    *os << (call.IsTag ? "Tag(" : "Text(") << testing::PrintToString(call.Text) << ")";
}

// Records the handler calls of a scan over the lines of a text.
class TRecordingParser : public THTMLParser
{
public:
    explicit TRecordingParser(std::string_view text)
        : FLines(SplitLines(text))
    {}

    std::vector<TCall> Run()
    {
        FIndex = 0;
        Calls.clear();
        Parse();
        return Calls;
    }

    std::vector<TCall> Calls;
    int StopAtTag = -1; // sets FStop in the DoTag call of this number (0-based)
    std::string TextSeenByFirstTag;
    std::string TagSeenBySecondText;

    using THTMLParser::FInTag;
    using THTMLParser::FTag;

protected:
    void ReadLine(std::string_view& line) override { line = FLines[FIndex++]; }
    bool EndOfInput() override { return FIndex >= FLines.size(); }

    void DoTag() override
    {
        if (Count(true) == 0) {
            TextSeenByFirstTag = FText;
        }
        if (Count(true) == StopAtTag) {
            FStop = true;
        }
        Calls.push_back(Tag(FTag));
    }

    void DoText() override
    {
        if (Count(false) == 1) {
            TagSeenBySecondText = FTag;
        }
        Calls.push_back(Text(FText));
    }

private:
    int Count(bool tags) const
    {
        int n = 0;
        for (const TCall& call : Calls) {
            n += call.IsTag == tags ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string_view> FLines;
    std::size_t FIndex = 0;
};

struct TScanCase
{
    const char* Name;
    std::string_view Input; // cut into lines at LF
    std::vector<TCall> Expected;
};

TEST(THTMLParser, CutsLinesIntoAlternatingTextsAndTags)
{
    const TScanCase cases[] = {
        {"EmptyInputGivesOneEmptyText", "", {Text("")}},
        {"LinesWithoutTagsAreOneText", "a\nb", {Text("a\nb\n")}},
        {"OneStartTag", "<p>", {Text(""), Tag("p"), Text("\n")}},
        {"EndTagAndDeclaration",
         "<!DOCTYPE html></p>",
         {Text(""), Tag("!DOCTYPE html"), Text(""), Tag("/p"), Text("\n")}},
        {"LessThanBeforeSpaceDigitOrGreaterIsText", "a < b <1 <> <", {Text("a < b <1 <> <\n")}},
        {"LessThanAtLineEndIsText", "x<\np>", {Text("x<\np>\n")}},
        {"GreaterThanInTextIsText", "a > b", {Text("a > b\n")}},
        {"CommentHoldsGreaterThan",
         "<!-- a > b <c> -->x",
         {Text(""), Tag("!-- a > b <c> --"), Text("x\n")}},
        {"OneDashMakesNoComment", "<!-x>y-->", {Text(""), Tag("!-x"), Text("y-->\n")}},
        {"ShortestComment", "<!-->x", {Text(""), Tag("!--"), Text("x\n")}},
        {"QuotedGreaterThanEndsTag",
         R"(<a title="1 > 2">)",
         {Text(""), Tag(R"(a title="1 )"), Text(" 2\">\n")}},
        {"TagOverTwoLinesHoldsLf", "<a\nhref=x>", {Text(""), Tag("a\nhref=x"), Text("\n")}},
        {"CommentDashesBeforeLineBreakDoNotClose",
         "<!-- x --\n>y-->z",
         {Text(""), Tag("!-- x --\n>y--"), Text("z\n")}},
        {"LineBreakAsThirdCharacterMakesNoComment",
         "<!-\n-> a -->",
         {Text(""), Tag("!-\n-"), Text(" a -->\n")}},
        {"CommentNeedsDashesRightAfterBang",
         "<! -- x > y -->",
         {Text(""), Tag("! -- x "), Text(" y -->\n")}},
        {"ConditionalCommentIsOneTag",
         "<!--[if IE]><p>x</p><![endif]-->",
         {Text(""), Tag("!--[if IE]><p>x</p><![endif]--"), Text("\n")}},
        {"OtherBytesAreCopied",
         "\xe4\xb8\xad<b\xe4>\x81<",
         {Text("\xe4\xb8\xad"), Tag("b\xe4"), Text("\x81<\n")}},
    };
    for (const TScanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRecordingParser parser(c.Input);
        EXPECT_EQ(parser.Run(), c.Expected);
    }
}

TEST(THTMLParser, HandlersSeeTheNeighbouringPiece)
{
    TRecordingParser parser("a<b>c<i>");
    parser.Run();
    EXPECT_EQ(parser.TextSeenByFirstTag, "a");  // FText holds the run before the tag
    EXPECT_EQ(parser.TagSeenBySecondText, "b"); // FTag holds the tag before the run
}

TEST(THTMLParser, InputEndingInsideATagCallsNoHandlerForIt)
{
    TRecordingParser parser("x<a href=\"y\"\nz");
    EXPECT_EQ(parser.Run(), (std::vector<TCall>{Text("x")}));
    EXPECT_TRUE(parser.FInTag);
    EXPECT_EQ(parser.FTag, "a href=\"y\"\nz\n");
}

TEST(THTMLParser, StopEndsTheScanAtOnce)
{
    TRecordingParser parser("a<b>c<i>d\ne");
    parser.StopAtTag = 0;
    EXPECT_EQ(parser.Run(), (std::vector<TCall>{Text("a"), Tag("b")}));
}

TEST(THTMLParser, ParseAgainStartsFromEmptyBuffers)
{
    TRecordingParser parser("x<a href=");
    parser.Run();
    EXPECT_EQ(parser.Run(), (std::vector<TCall>{Text("x")}));
    EXPECT_EQ(parser.FTag, "a href=\n");
}

} // namespace
} // namespace brv::engine

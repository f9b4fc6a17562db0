/*
 * Checks how THTMLParser cuts a page into alternating text runs and tags, by subclassing it with
 * TRecordingParser. That class normalizes the line breaks, calls Parse and records each DoText or
 * DoTag call together with what the base buffer held at that moment. The scan table runs every
 * case on the plain path and again on the best vector path, so both kernels must give the same
 * calls. The other tests check what a handler sees of the neighbouring piece, that a tag still
 * open at the end reaches no handler, and that a second Parse starts over.
 */
#include "engine/HTMLParse.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Optimize.h"

namespace brv::engine {
namespace {

// One handler call: a text run or a tag, with what the buffer held.
struct TCall
{
    // True for a DoTag call and false for DoText; the defaulted == compares both fields, so
    // EXPECT_EQ can compare whole lists of calls.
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

// gtest finds this through argument lookup, so a failing comparison prints each call as Text(...)
// or Tag(...) with its bytes escaped.
void PrintTo(const TCall& call, std::ostream* os)
{
    *os << (call.IsTag ? "Tag(" : "Text(") << testing::PrintToString(call.Text) << ")";
}

// Records the handler calls of a scan over a text.
class TRecordingParser : public THTMLParser
{
public:
    // FStorage is declared before FText, so it already exists when NormalizeBreaks may write into
    // it. NormalizeBreaks hands back the caller's own bytes when nothing needs changing, so the
    // given text must outlive the parser.
    TRecordingParser(std::string_view text, TVectorPath path = BestVectorPath())
        : THTMLParser(KernelsFor(path))
        , FText(NormalizeBreaks(text, FStorage))
    {}

    // Clearing first lets Run be called again on the same parser without the old calls staying in
    // the record.
    std::vector<TCall> Run()
    {
        Calls.clear();
        Parse(FText);
        return Calls;
    }

    std::vector<TCall> Calls;
    // Copy of the base FText inside the first DoTag, that is, the text run just before the first
    // tag.
    std::string TextSeenByFirstTag;
    // Copy of FTag inside the second DoText, that is, the tag just before that run.
    std::string TagSeenBySecondText;

    using THTMLParser::FInTag;
    using THTMLParser::FTag;

protected:
    void DoTag() override
    {
        // Counting before push_back means zero recorded tags marks the first DoTag.
        if (Count(true) == 0) {
            // Qualified because this class's own FText, the normalized input, hides the base
            // buffer of the same name.
            TextSeenByFirstTag = THTMLParser::FText;
        }
        Calls.push_back(Tag(FTag));
    }

    void DoText() override
    {
        // One recorded text means this call is the second DoText.
        if (Count(false) == 1) {
            TagSeenBySecondText = FTag;
        }
        Calls.push_back(Text(THTMLParser::FText));
    }

private:
    // Linear scan over the record, enough for the few calls a test makes.
    int Count(bool tags) const
    {
        int n = 0;
        for (const TCall& call : Calls) {
            n += call.IsTag == tags ? 1 : 0;
        }
        return n;
    }

    std::string FStorage;
    std::string_view FText;
};

struct TScanCase
{
    const char* Name;
    std::string Input;
    std::vector<TCall> Expected;
};

// Every scan starts and ends with a text call, even an empty one, so texts and tags alternate.
// Tags are given without their angle brackets. Example "OneStartTag": "<p>" is normalized to
// "<p>\n", giving the empty run, then the tag "p", then the run "\n".
TEST(THTMLParser, CutsTextIntoAlternatingTextsAndTags)
{
    // A '>' ends a tag even inside quotes, but a comment "<!--" runs to the first "-->" on one
    // line. The 64-byte case puts the comment's close and the later tag in blocks after the first.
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
        {"MarksAcrossBlocksOf64Bytes",
         "<!-- " + std::string(70, '>') + " -->" + std::string(60, 'x') + "<b>",
         {Text(""),
          Tag("!-- " + std::string(70, '>') + " --"),
          Text(std::string(60, 'x')),
          Tag("b"),
          Text("\n")}},
        {"OtherBytesAreCopied",
         "\xe4\xb8\xad<b\xe4>\x81<",
         {Text("\xe4\xb8\xad"), Tag("b\xe4"), Text("\x81<\n")}},
    };
    // The plain path is the reference; any vector path that BestVectorPath picks must yield the
    // same calls.
    for (const TScanCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const TVectorPath path : {TVectorPath::Plain, BestVectorPath()}) {
            TRecordingParser parser(c.Input, path);
            EXPECT_EQ(parser.Run(), c.Expected);
        }
    }
}

TEST(THTMLParser, HandlersSeeTheNeighbouringPiece)
{
    // In "a<b>c<i>" the first tag is b and the second text run is c.
    TRecordingParser parser("a<b>c<i>");
    parser.Run();
    EXPECT_EQ(parser.TextSeenByFirstTag, "a");  // FText holds the run before the tag
    EXPECT_EQ(parser.TagSeenBySecondText, "b"); // FTag holds the tag before the run
}

TEST(THTMLParser, InputEndingInsideATagCallsNoHandlerForIt)
{
    // The tag opened after "x" is never closed, so no DoTag is called for it and no text run
    // follows. FInTag stays true, and FTag keeps the tag with the line break that normalization
    // added at the end.
    TRecordingParser parser("x<a href=\"y\"\nz");
    EXPECT_EQ(parser.Run(), (std::vector<TCall>{Text("x")}));
    EXPECT_TRUE(parser.FInTag);
    EXPECT_EQ(parser.FTag, "a href=\"y\"\nz\n");
}

TEST(THTMLParser, ParseAgainStartsFromEmptyBuffers)
{
    // The first Run also ends inside a tag; the second must not append to that leftover, so FTag
    // again holds "a href=\n" alone.
    TRecordingParser parser("x<a href=");
    parser.Run();
    EXPECT_EQ(parser.Run(), (std::vector<TCall>{Text("x")}));
    EXPECT_EQ(parser.FTag, "a href=\n");
}

} // namespace
} // namespace brv::engine

// The document check: pairs of pages, each with the verdict it must get, and where the first
// difference is reported.

#include "verify/Verify.h"

#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace brv::verify {
namespace {

// One pair of pages with the switches under which they are compared and the kind of the first
// difference expected; None means no difference.
struct TPairCase
{
    const char* Name;
    std::string_view Before;
    std::string_view After;
    std::string_view Switches; // t short tags, c comment removal, e META removal of "Generator"
    TDifferenceKind Expected;
};

// Letters other than t, c and e set nothing, so a row may carry extra letters without effect.
TSwitches SwitchesOf(std::string_view letters)
{
    TSwitches switches;
    switches.UseShortTags = letters.find('t') != std::string_view::npos;
    switches.RemoveComments = letters.find('c') != std::string_view::npos;
    switches.RemoveMetas = letters.find('e') != std::string_view::npos;
    // The list is written with stray spaces and mixed case. The rows expect name="Generator" and
    // name=generator to match its first item, and name=author to match no item.
    switches.Metas = " generator ;ProgId";
    return switches;
}

void ExpectVerdicts(std::span<const TPairCase> cases)
{
    for (const TPairCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSwitches switches = SwitchesOf(c.Switches);
        const TCheckResult result = CheckPage(c.Before, c.After, switches);
        // On a mismatch the message shows the reported path and both sides, which locates a wrong
        // verdict without a debugger.
        EXPECT_EQ(result.Difference.Kind, c.Expected)
            << result.Difference.Path << ": [" << result.Difference.Before << "] ["
            << result.Difference.After << "]";
        // The pages are checked again with the sides swapped, so every verdict must hold whichever
        // page comes first.
        EXPECT_EQ(CheckPage(c.After, c.Before, switches).Difference.Kind, c.Expected);
    }
}

// Shorthand for the verdict of no difference, used in the rows below.
constexpr auto Same = TDifferenceKind::None;

TEST(CheckPage, SafeReductionsGiveTheSameDocument)
{
    // Each row pairs a page with a reduced form the check must accept. The reductions are
    // collapsed or dropped white space where a browser shows none, case and quotes, short tags and
    // comment or META removal when their switch is on, and CSS and attribute tidying.
    const TPairCase cases[] = {
        {"RunOfSpacesIsOne", "<p>a  \t b</p>", "<p>a b</p>", "", Same},
        {"LineBreakIsASpace", "<p>a\n   b</p>", "<p>a b</p>", "", Same},
        {"BlockEdges", "<div>\n  <p> x </p>\n</div>\n", "<div><p>x</p></div>", "", Same},
        {"TableWhiteSpace",
         "<table>\n <tr>\n  <td> a </td>\n </tr>\n</table>",
         "<table><tr><td>a</td></tr></table>",
         "",
         Same},
        {"CaseAndQuotes", R"(<P CLASS="a" ID='b'>x</P>)", "<p class=a id=b>x</p>", "", Same},
        {"SpaceSideOfInlineTag", "<p>a <b> b</b> c</p>", "<p>a <b>b </b>c</p>", "", Same},
        {"SpaceThroughEmptyInline", "x <span></span> y", "x <span></span>y", "", Same},
        {"SpacesBesideBreak", "a <br> b", "a<br>b", "", Same},
        {"SpaceThroughMetaLinkScript",
         "<p>x <meta itemprop=a content=b> <link rel=x> <script>s</script> y</p>",
         "<p>x <meta itemprop=a content=b><link rel=x><script>s</script>y</p>",
         "",
         Same},
        {"HeadIndentation",
         "<head>\n<title> t </title>\n<meta name=a>\n<link rel=x>\n</head>",
         "<head><title>t</title><meta name=a><link rel=x></head>",
         "",
         Same},
        {"ShortTags",
         "<strong>x</strong><em>y</em><strike>z</strike>",
         "<b>x</b><i>y</i><s>z</s>",
         "t",
         Same},
        {"CommentsRemoved", "<p>a<!-- c -->b</p><!--x-->", "<p>ab</p>", "c", Same},
        {"ListedMetaRemoved", "<meta name=\"Generator\" content=x><p>a", "<p>a", "e", Same},
        {"StyleCommentsAndSpaces",
         "<style>\n<!--\np , a > b { color: red ; }  /* c */\n-->\n</style>",
         "<style><!--p,a>b{color:red;}--></style>",
         "",
         Same},
        {"StyleAttribute",
         R"(<p style=" color: red ; ">x)",
         R"(<p style="color:red;">x)",
         "",
         Same},
        {"LastSemicolons",
         R"(<style>a{b:c;}</style><p style="b:c;">x)",
         R"(<style>a{b:c}</style><p style="b:c">x)",
         "",
         Same},
        {"BooleanAndDefaultAttributes",
         R"(<form method=GET><input checked="checked" disabled=""><script type="text/javascript">)",
         R"(<form><input checked disabled><script>)",
         "",
         Same},
        {"ClassList", R"(<p class=" a  b ">x)", R"(<p class="a b">x)", "", Same},
        {"ParserCopiesOfFormatting", "<p><b>x<p> y</b>", "<p><b>x<p>y</b>", "", Same},
        {"WhiteSpaceBetweenSvgElements",
         "<p>a <svg>\n <g>\n  <path d=M0/>\n </g>\n</svg> b",
         "<p>a <svg><g><path d=M0/></g></svg> b",
         "",
         Same},
        {"SvgTextPiecesApart",
         "<svg><text>\nA</text>\n<text>\nB</text></svg>",
         "<svg><text>A</text><text>B</text></svg>",
         "",
         Same},
        {"UnshownFrameText", "<iframe> a  b </iframe>", "<iframe>a b</iframe>", "", Same},
        {"CommentIndentation", "<!-- a\n    b -->", "<!-- a\nb -->", "", Same},
    };
    ExpectVerdicts(cases);
}

TEST(CheckPage, ChangesOfWhatABrowserShowsAreFound)
{
    // Each row pairs a page with a change a browser would show, and names the kind of difference
    // it must be reported as. DoctypeRemoved fails even with every switch that SwitchesOf
    // recognises turned on. ServerCodeAlwaysCounts fails even with comment removal on.
    const TPairCase cases[] = {
        {"DoctypeRemoved", "<!DOCTYPE html><p>x", "<p>x", "wlqtcme", TDifferenceKind::Mode},
        {"DoctypeAfterByteOrderMark",
         "\xEF\xBB\xBF<!DOCTYPE html><p>x",
         "\xEF\xBB\xBF<p>x",
         "",
         TDifferenceKind::Mode},
        {"MetaJoinsWords",
         "<p>x <meta itemprop=a content=b> y",
         "<p>x<meta itemprop=a content=b>y",
         "",
         TDifferenceKind::Text},
        {"LinkJoinsWords",
         "Press <link rel=x><a>ISBN</a>",
         "Press<link rel=x><a>ISBN</a>",
         "",
         TDifferenceKind::Text},
        {"DroppedSpace", "<p>a b</p>", "<p>ab</p>", "", TDifferenceKind::Text},
        {"SpaceBesideImage", "<p>a <img src=i> b", "<p>a <img src=i>b", "", TDifferenceKind::Text},
        {"SpaceBetweenSvgAndInput",
         "<form><svg></svg> <input></form>",
         "<form><svg></svg><input></form>",
         "",
         TDifferenceKind::Text},
        {"AttributeValue",
         "<input value=\"a\n   b\">",
         "<input value=\"a\nb\">",
         "",
         TDifferenceKind::Attribute},
        {"ScriptTypeBesideAnotherLanguage",
         "<script language=vbscript type=text/javascript>",
         "<script language=vbscript>",
         "",
         TDifferenceKind::Attribute},
        {"AttributeOrder", "<p a=1 b=2>", "<p b=2 a=1>", "", TDifferenceKind::Attribute},
        {"PreText", "<pre>a  b</pre>", "<pre>a b</pre>", "", TDifferenceKind::Text},
        {"TextareaText",
         "<textarea>a\n  b</textarea>",
         "<textarea>a\nb</textarea>",
         "",
         TDifferenceKind::Text},
        {"ScriptText",
         "<script>a\n  b</script>",
         "<script>a\nb</script>",
         "",
         TDifferenceKind::Text},
        {"StyleSelectorSpace",
         "<style>a :hover{}</style>",
         "<style>a:hover{}</style>",
         "",
         TDifferenceKind::Text},
        {"LongNameWithoutShortTags",
         "<strong>x</strong>",
         "<b>x</b>",
         "",
         TDifferenceKind::Element},
        {"CommentKeptWhenNotRemoved",
         "<p>a</p><!-- c -->",
         "<p>a</p>",
         "",
         TDifferenceKind::Comment},
        {"ServerCodeAlwaysCounts",
         "<?php // c\necho 1; ?>",
         "<?php // c echo 1; ?>",
         "c",
         TDifferenceKind::Comment},
        {"UnlistedMeta", "<meta name=author content=x><p>a", "<p>a", "e", TDifferenceKind::Element},
        {"ListedMetaWithoutRemoval",
         "<meta name=generator content=x><p>a",
         "<p>a",
         "",
         TDifferenceKind::Element},
    };
    ExpectVerdicts(cases);
}

// In CSS a raw line break ends the string it is in, and a backslash before one continues the
// string without adding anything: neither is the space a line break is elsewhere.
TEST(CheckPage, LineBreaksInCssStrings)
{
    // These two names shorten the rows; each row also runs swapped through ExpectVerdicts.
    constexpr auto Text = TDifferenceKind::Text;
    constexpr auto Attribute = TDifferenceKind::Attribute;
    // Outside CSS strings the rows expect a line break to equal a space. Inside one, a raw break
    // (LF, FF, or CR from &#13;) differs from both a space and nothing. A backslash before the
    // break, even over CR LF, equals nothing. A hex escape takes one following white space, break
    // included. Outside strings, a backslash-break is not the same as a backslash-space.
    const TPairCase cases[] = {
        {"RawLineBreakIsNoSpace",
         "<style>a{content:'x\ny'}</style>",
         "<style>a{content:'x y'}</style>",
         "",
         Text},
        {"RawFormFeedIsNoSpace",
         "<style>a{content:'x\fy'}</style>",
         "<style>a{content:'x y'}</style>",
         "",
         Text},
        {"RawLineBreakIsNoJoin",
         "<style>a{content:'x\ny'}</style>",
         "<style>a{content:'xy'}</style>",
         "",
         Text},
        {"SpaceAfterRawLineBreak",
         "<style>a{content:'x\n  y'}</style>",
         "<style>a{content:'x\ny'}</style>",
         "",
         Same},
        {"ContinuationIsNoSpace",
         "<style>a{content:'x\\\ny'}</style>",
         "<style>a{content:'x y'}</style>",
         "",
         Text},
        {"ContinuationIsNothing",
         "<style>a{content:'x\\\ny'}</style>",
         "<style>a{content:'xy'}</style>",
         "",
         Same},
        {"HexEscapeTakesTheLineBreak",
         "<style>a{content:'\\41\ny'}</style>",
         "<style>a{content:'\\41 y'}</style>",
         "",
         Same},
        {"ContinuationOverCrLf",
         "<p style=\"content:'x\\&#13;&#10;y'\">",
         "<p style=\"content:'xy'\">",
         "",
         Same},
        {"AttributeRawLineBreakIsNoSpace",
         "<p style=\"content:'x&#10;y'\">",
         "<p style=\"content:'x y'\">",
         "",
         Attribute},
        {"AttributeRawCarriageReturnIsNoSpace",
         "<p style=\"content:'x&#13;y'\">",
         "<p style=\"content:'x y'\">",
         "",
         Attribute},
        {"EscapedBreakOutsideStrings",
         "<style>a{b:c\\\nd}</style>",
         "<style>a{b:c\\ d}</style>",
         "",
         Text},
    };
    ExpectVerdicts(cases);
}

TEST(CheckPage, ReportsTheFirstDifferenceWithItsPlace)
{
    // The changed text sits in the second p of the third div, so the path must count the earlier
    // siblings.
    const TCheckResult text = CheckPage("<div></div><div></div><div><p>x</p><p>a b</p></div>",
                                        "<div></div><div></div><div><p>x</p><p>ab</p></div>",
                                        {});
    EXPECT_EQ(text.Difference.Kind, TDifferenceKind::Text);
    // The bracketed numbers pick the third div and, inside it, the second p. The lone p of the
    // next check carries no number.
    EXPECT_EQ(text.Difference.Path, "html>body>div[3]>p[2]");
    EXPECT_EQ(text.Difference.Before, "a b");
    EXPECT_EQ(text.Difference.After, "ab");

    const TCheckResult attribute = CheckPage("<p title=\"a  b\">", "<p title=\"a b\">", {});
    EXPECT_EQ(attribute.Difference.Path, "html>body>p");
    // For an attribute difference, both sides give the element's whole start tag, not just the
    // value that changed.
    EXPECT_EQ(attribute.Difference.Before, R"(<p title="a  b">)");
    EXPECT_EQ(attribute.Difference.After, R"(<p title="a b">)");

    const TCheckResult breaks = CheckPage("<pre>a\n\tb</pre>", "<pre>a\nb</pre>", {});
    // LF and tab are written as backslash escapes, so a report line never breaks.
    EXPECT_EQ(breaks.Difference.Before, "a\\n\\tb"); // one line of a report

    const TCheckResult mode = CheckPage("<!DOCTYPE html>x", "x", {});
    // The doctype gives standards mode and its absence quirks mode. The verdict records both modes
    // and names them in the two sides.
    EXPECT_EQ(mode.ModeBefore, TMode::NoQuirks);
    EXPECT_EQ(mode.ModeAfter, TMode::Quirks);
    EXPECT_EQ(mode.Difference.Before, "standards");
    EXPECT_EQ(mode.Difference.After, "quirks");
}

TEST(CheckPage, LongTextIsShortenedAroundTheDifference)
{
    const std::string words(200, 'w');
    // With 200 letters on each side, the differing space falls in the middle of long text, so both
    // ends must be cut.
    const TCheckResult result =
        CheckPage("<p>" + words + " x " + words, "<p>" + words + " x" + words, {});
    for (const std::string& side : {result.Difference.Before, result.Difference.After}) {
        // Each side keeps a window of at most 90 bytes around the difference, with "..." marking
        // the cut text on either end.
        EXPECT_TRUE(side.starts_with("...www") && side.ends_with("www...")) << side;
        EXPECT_LE(side.size(), 90U);
    }
    // The window must still contain the difference itself, shown against its neighbouring letters
    // on each side.
    EXPECT_NE(result.Difference.Before.find("w x w"), std::string::npos);
    EXPECT_NE(result.Difference.After.find("w xw"), std::string::npos);
}

TEST(CheckPage, PagesInOtherEncodingsAreComparedAsText)
{
    // "你好" in GBK; the space between the words is the same on both sides, the one after not.
    const std::string before = "<meta charset=gbk><p>\xC4\xE3  \xBA\xC3 x";
    const std::string after = "<meta charset=gbk><p>\xC4\xE3 \xBA\xC3x";
    // The document is compared after conversion to UTF-8, so the sides are UTF-8 text, not the
    // page's bytes. The run of two spaces is reported as one, since only the space that vanishes
    // is a difference.
    const TCheckResult result = CheckPage(before, after, {});
    EXPECT_EQ(result.Difference.Kind, TDifferenceKind::Text);
    EXPECT_EQ(result.Difference.Before, "\xE4\xBD\xA0 \xE5\xA5\xBD x");
    EXPECT_EQ(result.Difference.After, "\xE4\xBD\xA0 \xE5\xA5\xBDx");
}

} // namespace
} // namespace brv::verify

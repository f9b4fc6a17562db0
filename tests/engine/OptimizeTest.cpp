// The optimizer's driver and text path: white space, line merging, preserved blocks, style sheets.

#include "engine/Optimize.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/engine/EngineTestSupport.h"

namespace brv::engine {
namespace {

using test::ExpectCases;
using test::TOptCase;

// The last line shows how the switches finish a page. With 'l' alone the page ends in a space
// instead of a line break, with 'w' alone the break stays, and with both it ends in neither, so
// "</html>" comes back unchanged. An empty input stays empty with any switches.
TEST(THTMLOptimizer, EmptyInputAndTheLastLine)
{
    const TOptCase cases[] = {
        {"EmptyInputAllOff", "", "", ""},
        {"EmptyInputAllOn", "", "wlqtcde", ""},
        {"OnlyAnEmptyLine", "\n", "", "\n"},
        {"LastLineReducedAndMerged", "</html>", "wl", "</html>"},
        {"LastLineReduced", "</html>", "w", "</html>\n"},
        {"LastLineMerged", "</html>", "l", "</html> "},
        {"LastLineAllOff", "</html>", "", "</html>\n"},
    };
    ExpectCases(cases);
}

// In LinesMerged, "a\nb" with 'l' gives "a b ": the break after a and the one added after b each
// become a space. A tab in text becomes a space even with every switch off.
TEST(THTMLOptimizer, ReducesTheWhiteSpaceOfText)
{
    const TOptCase cases[] = {
        {"LinesMerged", "a\nb", "l", "a b "},
        {"LinesMergedAndReduced", "a\nb", "wl", "a b "},
        {"BlankLinesAndIndentationGo", "a\n\n\n   b", "w", "a\nb\n"},
        {"SpaceBeforeLineBreakStays", "a   \nb", "w", "a \nb\n"},
        {"RunsOfSpacesBecomeOne", "a    b \t c", "w", "a b c\n"},
        {"TabBecomesSpaceAllOff", "a\tb", "", "a b\n"},
        {"OtherBytesPass",
         "\xe4\xb8\xad  \xd6\xd0\x81\x80",
         "w",
         "\xe4\xb8\xad \xd6\xd0\x81\x80\n"},
        {"ControlBytesInTextPass", "a\x01\x02 b", "w", "a\x01\x02 b\n"},
    };
    ExpectCases(cases);
}

// With 'w', white space goes inside and between block tags. Beside inline tags the space outside
// stays and the space inside goes, and inline objects such as img and the newer media elements
// keep both. A block tag drops the space before it even behind inline tags. "<br />" with its
// space counts as an inline object but "<br/>" does not. A processing instruction is text, so its
// spaces collapse and its quotes stay.
TEST(THTMLOptimizer, SpacesNextToTagsFollowTheirKind)
{
    const TOptCase cases[] = {
        {"InsideBlockTagsGo", "<td> x </td>", "w", "<td>x</td>\n"},
        {"AroundInlineTagsOneStays", "a <b> b</b> c", "w", "a <b>b</b> c\n"},
        {"AroundInlineObjectsBothStay", "x <img src=a> y", "w", "x <img src=a> y\n"},
        {"OnlySpaceBetweenInlineTagsGoes", "a <i> </i> b", "w", "a <i></i>b\n"},
        {"BlockTagBehindInlineTagsStillDropsSpace", "x <b><i><p>", "w", "x<b><i><p>\n"},
        {"BetweenParagraphsGoes", "<p>x</p> <p>y</p>", "w", "<p>x</p><p>y</p>\n"},
        {"BetweenSpansStays",
         "<span>x</span> <span>y</span>",
         "w",
         "<span>x</span> <span>y</span>\n"},
        {"LineBreakAfterBlockTagStays", "<p>\n  x", "w", "<p>\nx\n"},
        {"SpacesKeptWithoutTheSwitch", "<td> x </td>", "lqtcde", "<td> x </td> "},
        {"BrWithSpaceIsAnInlineObject", "x <br /> y", "w", "x <br /> y\n"},
        {"BrWithSlashIsAnOrdinaryTag", "x <br/> y", "w", "x <br/>y\n"},
        {"NewerInlineObjects",
         "<form><svg></svg> <input></form>",
         "w",
         "<form><svg></svg> <input></form>\n"},
        {"EveryNewerInlineObjectKeepsItsSpaces",
         "a <svg> b </svg> c <math> d </math> e <video> f </video> g <audio> h </audio> i "
         "<canvas> j </canvas> k <picture> l </picture> m <progress> n </progress> o <meter> p "
         "</meter> q <embed> r",
         "w",
         "a <svg> b </svg> c <math> d </math> e <video> f </video> g <audio> h </audio> i "
         "<canvas> j </canvas> k <picture> l </picture> m <progress> n </progress> o <meter> p "
         "</meter> q <embed> r\n"},
        {"ProcessingInstructionIsText",
         "<?xml  version=\"1.0\"  ?>",
         "wq",
         "<?xml version=\"1.0\" ?>\n"},
    };
    ExpectCases(cases);
}

// META and LINK are invisible: in running text the words around them keep their space, in HEAD
// and between blocks the white space still goes.
TEST(THTMLOptimizer, MetaAndLinkLeaveTheSpacingAsItWas)
{
    // In text the space before the tag stays and the one after it goes, so the words stay one
    // space apart. With 'e' the meta whose name matches a listed meta in any case is removed, and
    // the two spaces around it become one.
    const TOptCase cases[] = {
        {"MetaInText", "x <meta itemprop=a content=b> y", "w", "x <meta itemprop=a content=b>y\n"},
        {"LinkInText", "Press <link rel=x><a>ISBN</a>", "w", "Press <link rel=x><a>ISBN</a>\n"},
        {"ClosingTagsToo", "x </meta> y </link> z", "w", "x </meta>y </link>z\n"},
        {"RemovedMetaLeavesOneSpace", "x <meta name=generator> y", "we", "x y\n", "Generator"},
        {"InHead",
         "<head>\n<title>t</title>\n<meta name=a>\n<link rel=x>\n</head>",
         "wl",
         "<head><title>t</title><meta name=a><link rel=x></head>"},
        {"BetweenBlocks",
         "<p>x</p>\n<link rel=x>\n<p>y</p>",
         "w",
         "<p>x</p>\n<link rel=x>\n<p>y</p>\n"},
    };
    ExpectCases(cases);
}

// An element with nothing inside may still be drawn (icon fonts): the spaces around it stay.
TEST(THTMLOptimizer, EmptyElementKeepsTheSpacesAroundIt)
{
    // An element counts as empty only when nothing stays between its own tags. White space and
    // line breaks inside are text, and a comment counts unless 'c' removes it. A different closing
    // tag, as in "<i></u>", is not an empty element, while "<I></i>" is, since names match in any
    // case.
    const TOptCase cases[] = {
        {"Icon", "a <i class=icon></i> b", "w", "a <i class=icon></i> b\n"},
        {"LeadingSpaceOfAnElementStillGoes", "<p>a <b> x</b></p>", "w", "<p>a <b>x</b></p>\n"},
        {"WhiteSpaceInsideIsText", "a <i> </i> b", "w", "a <i></i>b\n"},
        {"LineBreakInsideIsText", "a <i>\n</i> b", "wl", "a <i></i>b "},
        {"RemovedCommentInsideCountsNot", "a <i><!-- x --></i> b", "wc", "a <i></i> b\n"},
        {"KeptCommentInsideCounts", "a <i><!-- x --></i> b", "w", "a <i><!-- x --></i>b\n"},
        {"OtherTagInsideCounts", "a <i><u></i> b", "w", "a <i><u></i>b\n"},
        {"OtherClosingTag", "a <i></u> b", "w", "a <i></u>b\n"},
        {"NamesMatchInAnyCase", "a <I></i> b", "w", "a <I></i> b\n"},
        {"SpaceBeforeItSurvivesABlockTag", "x <b></b><p>", "w", "x <b></b><p>\n"},
    };
    ExpectCases(cases);
}

// Inside pre, textarea, script and cfmail, tabs, runs of spaces and line breaks stay even with 'w'
// and 'l', and tags there are written as they came. Only a tab inside a tag still becomes a space.
// The opening script tag keeps its quotes, while the closing one loses its space.
TEST(THTMLOptimizer, PreservedBlocksPassUnchanged)
{
    // In the last row '<b' opens a tag that runs to the first '>', so "b;</script" is one tag. The
    // first closing script tag is swallowed and the block runs on to the second one.
    const TOptCase cases[] = {
        {"PreKeepsTabsAndBreaks",
         "a\tb<pre>\tc  \n\n  d</pre>",
         "wl",
         "a b<pre>\tc  \n\n  d</pre> "},
        {"TextArea", "<textarea>  a  </textarea>", "w", "<textarea>  a  </textarea>\n"},
        {"Script", "<script>  a\n    b  </script>", "wl", "<script>  a\n    b  </script> "},
        {"CfMail", "<cfmail>  a  </cfmail>", "w", "<cfmail>  a  </cfmail>\n"},
        {"TagsInsideAreWrittenRaw",
         "<pre><strong  x=\"y\">a</strong></pre>",
         "wqt",
         "<pre><strong  x=\"y\">a</strong></pre>\n"},
        {"TabInTagBecomesSpaceEvenInScript",
         "<script>\t<b\tx>\t</script>",
         "",
         "<script>\t<b x>\t</script>\n"},
        {"OpeningTagKeepsQuotesClosingTagRewritten",
         R"~(<script type="text/javascript">x</script >)~",
         "wq",
         R"~(<script type="text/javascript">x</script>)~"
         "\n"},
        {"LessThanInScriptSwallowsTheClosingTag",
         "<script>a<b;</script> <p>  y</p></script> <p> z</p>",
         "w",
         "<script>a<b;</script> <p>  y</p></script><p>z</p>\n"},
    };
    ExpectCases(cases);
}

// Style blocks go through MinifyStyle, and CSS comments go even with every switch off. An HTML
// comment wrapper inside a style stays even with 'c', and the text within it is minified. The
// overlapping "<!-->" forms and a style using the CDATA idiom pass unchanged.
TEST(THTMLOptimizer, StyleBlocksAreMinified)
{
    const TOptCase cases[] = {
        {"Reduced",
         "<style>a  {  color : red ; } /* x */ b { margin: 0 auto }</style>",
         "w",
         "<style>a{color :red;}b{margin:0 auto}</style>\n"},
        {"CommentsGoWithEverySwitchOff",
         "<style>a  { /* x */ color : red }</style>",
         "",
         "<style>a  {  color : red }</style>\n"},
        {"OverLines", "<style>\na {\n  b: c;\n}\n</style>", "w", "<style>a{b:c;}</style>\n"},
        {"HiddenInAComment",
         "<style><!--\na { b : c }\n--></style>",
         "w",
         "<style><!--a{b :c}--></style>\n"},
        {"CommentTagInsideAlsoLosesStyleComments",
         "<style><!-- a /* x */ b --></style>",
         "c",
         "<style><!-- a  b --></style>\n"},
        {"EmptyCommentsWhoseDashesOverlapStayAsTheyAre",
         "<style><!--><!---></style>",
         "w",
         "<style><!--><!---></style>\n"},
        {"CDataIdiomKept",
         "<style>/*<![CDATA[*/ a { b : c } /*]]>*/</style>",
         "w",
         "<style>/*<![CDATA[*/ a { b : c } /*]]>*/</style>\n"},
    };
    ExpectCases(cases);
}

struct TStyleCase
{
    const char* Name;
    std::string_view Style;
    std::string_view Switches;
    std::string_view Expected;
};

// Only the w and l letters matter here, passed as RemoveWhitespaces and MergeLine; no metas are
// given.
void ExpectStyleCases(std::span<const TStyleCase> cases)
{
    for (const TStyleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSwitches switches = test::SwitchesOf(c.Switches);
        EXPECT_EQ(MinifyStyle(c.Style, switches.RemoveWhitespaces, switches.MergeLine), c.Expected);
    }
}

TEST(MinifyStyle, DropsCommentsOutsideStrings)
{
    const TStyleCase cases[] = {
        {"Comment", "a /* x */ b", "", "a  b"},
        {"CommentOverLines", "a/* x\ny */b", "l", "ab"},
        {"TwoComments", "a/**/b/* c */d", "", "abd"},
        {"DoubleQuotesProtect", R"(a{content:"/*"} /* c */ b{})", "", R"(a{content:"/*"}  b{})"},
        {"ApostrophesProtect", "a{content:'/*'} b{} /* c */ i{}", "", "a{content:'/*'} b{}  i{}"},
        {"OtherQuoteInsideAString", R"(a{content:'"'} /* c */ b{})", "", R"(a{content:'"'}  b{})"},
        {"QuotesInsideCommentsIgnored", R"(/* it's "x */a{})", "", "a{}"},
        {"UnclosedCommentKept", "a{} /* x", "", "a{} /* x"},
        {"UnclosedCommentKeptReduced", "a{} /* x  y", "w", "a{}/* x  y"},
        {"ClosedThenUnclosed", "a/**/b/*c", "", "ab/*c"},
        {"OpenerOverlappingItsCloserIsUnclosed", "/*/ a{}", "", "/*/ a{}"},
        {"SlashAlone", "a/b", "w", "a/b"},
    };
    ExpectStyleCases(cases);
}

// White space beside punctuation such as braces, semicolons, commas and '>' goes, and a colon
// drops only the space after it. A space between two words or numbers stays, so calc, media
// queries, negative values and descendant selectors keep their meaning. A comment between words
// leaves one space. A tab there becomes a space, and a line break stays unless 'l' turns it into
// one, even inside a string.
TEST(MinifyStyle, DropsWhiteSpaceThatSeparatesNothing)
{
    const TStyleCase cases[] = {
        {"Rule", "a  {  color : red ; }", "w", "a{color :red;}"},
        {"MediaQuery",
         "@media screen and (max-width:600px){a{b:c}}",
         "w",
         "@media screen and (max-width:600px){a{b:c}}"},
        {"Calc", "a{width:calc(100% - 2px)}", "w", "a{width:calc(100% - 2px)}"},
        {"NegativeNumber", "a{margin:0 -1px}", "w", "a{margin:0 -1px}"},
        {"PseudoClassSelector", "div :first-child{}", "w", "div :first-child{}"},
        {"UniversalSelector", "ul *{}", "w", "ul *{}"},
        {"FontNameInUtf8",
         "a{font:12px \xe5\xbe\xae\xe8\xbd\xaf}",
         "w",
         "a{font:12px \xe5\xbe\xae\xe8\xbd\xaf}"},
        {"PunctuationSeparates", "a > b , c { d : e ; }", "w", "a>b,c{d :e;}"},
        {"LeadingWhiteSpace", " \n\ta{}", "w", "a{}"},
        {"TabBetweenWordsBecomesSpace", "a{margin:0\t1px}", "w", "a{margin:0 1px}"},
        {"LineBreakBetweenWordsStays", "a b\nc d{}", "w", "a b\nc d{}"},
        {"LineBreakMergedToSpace", "a b\nc d{}", "wl", "a b c d{}"},
        {"CommentDoesNotSeparate", "a /* x */ b", "w", "a b"},
        {"StringsKeepTheirWhiteSpace",
         "a{content:\"x  y\";b:'p  q'}",
         "w",
         "a{content:\"x  y\";b:'p  q'}"},
        {"MergedLineBreakInString", "a{content:\"x\ny\"}", "l", "a{content:\"x y\"}"},
        {"KeptWithoutTheSwitch", "a  {\tb : c }", "", "a  {\tb : c }"},
    };
    ExpectStyleCases(cases);
}

} // namespace
} // namespace brv::engine

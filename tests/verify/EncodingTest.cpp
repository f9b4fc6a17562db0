// The encoding a page declares and its conversion to UTF-8.

#include "verify/Encoding.h"

#include <string_view>

#include <gtest/gtest.h>

namespace brv::verify {
namespace {

// One row of the table below: a label for the failure trace, the page's raw bytes, and the
// encoding name PageEncoding must return for them.
struct TEncodingCase
{
    const char* Name;
    std::string_view Page;
    std::string_view Expected;
};

TEST(PageEncoding, FollowsTheDeclarationAsABrowserDoes)
{
    // The rows cover a declaration in a meta charset and in an http-equiv Content-Type, labels
    // reported under another name, and declarations that must be passed over. Those are an unknown
    // label, one inside a comment, content without http-equiv, and one after a byte order mark.
    // Undeclared pages get UTF-8 only when their bytes form complete UTF-8 sequences.
    const TEncodingCase cases[] = {
        {"MetaCharset", "<html><META CHARSET='GB2312'>", "GB18030"},
        {"ContentType",
         R"(<meta http-equiv="Content-Type" content="text/html; charset=EUC-KR">)",
         "CP949"},
        {"LatinIsWindows1252", "<meta charset=iso-8859-1>\xE9", "WINDOWS-1252"},
        {"ContentWithoutHttpEquiv", "<meta content=\"text/html; charset=gbk\">", "UTF-8"},
        {"UnknownLabelIgnored", "<meta charset=nonsense><meta charset=big5>", "BIG5-HKSCS"},
        {"InsideACommentIgnored", "<!-- <meta charset=gbk> -->x", "UTF-8"},
        {"ByteOrderMarkFirst", "\xEF\xBB\xBF<meta charset=gbk>", "UTF-8"},
        {"UndeclaredUtf8", "<p>\xE4\xBD\xA0", "UTF-8"},
        {"UndeclaredOtherBytes", "<p>\xC4\xE3", "WINDOWS-1252"},
        {"CutUtf8AtTheEnd", "<p>\xE4\xBD", "WINDOWS-1252"},
    };
    for (const TEncodingCase& c : cases) {
        // SCOPED_TRACE adds the row's name to any failure inside the loop body, so a failing row
        // can be told apart.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(PageEncoding(c.Page), c.Expected);
    }
}

TEST(PageEncoding, LooksOnlyAtTheFirstKilobyte)
{
    // The 1024 spaces put the declaration at offset 1024, just past the first kilobyte. The page
    // must then get the same result as an undeclared page of plain ASCII bytes.
    const std::string late = std::string(1024, ' ') + "<meta charset=gbk>";
    EXPECT_EQ(PageEncoding(late), "UTF-8");
}

// Each call compares whole byte strings, so a replacement mark or a dropped byte order mark
// changes the exact result expected.
TEST(ToUtf8, ConvertsAndMarksBytesOfNoCharacter)
{
    EXPECT_EQ(ToUtf8("\xC4\xE3\xBA\xC3", "GB18030"), "\xE4\xBD\xA0\xE5\xA5\xBD");
    EXPECT_EQ(ToUtf8("caf\xE9", "WINDOWS-1252"), "caf\xC3\xA9");
    EXPECT_EQ(ToUtf8("a\xC4", "GB18030"), "a\xEF\xBF\xBD"); // a cut character at the end
    EXPECT_EQ(ToUtf8("\xFF\xFE", "UTF-8"), "\xFF\xFE");     // UTF-8 passes as it is
    EXPECT_EQ(ToUtf8("\xEF\xBB\xBFx\xEF\xBB\xBF", "UTF-8"), "x\xEF\xBB\xBF"); // but its first mark
}

} // namespace
} // namespace brv::verify

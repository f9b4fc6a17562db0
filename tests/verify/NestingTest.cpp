// The pages the check does not take on: nested so deeply that the parser would take minutes,
// or so large that its tree would not fit in reasonable memory.

#include "verify/Nesting.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "verify/Verify.h"

namespace brv::verify {
namespace {

// One row: the page, plus the deepest nesting and the total cost MeasureNesting must report for
// it.
struct TNestingCase
{
    const char* Name;
    std::string_view Page;
    std::size_t Depth;
    // In the rows, Cost adds, for each start tag of an element that stays open, how many elements
    // are already open. For Nested that is 0 + 1 + 2 = 3. Void tags add nothing, so VoidElements
    // costs 0.
    std::uint64_t Cost;
};

TEST(MeasureNesting, CountsTheElementsOpenAtEachStartTag)
{
    const TNestingCase cases[] = {
        {"Nested", "<div><DIV><p>x</p></div></div>", 3, 3},
        {"ClosedInTurn", "<p>a</p><p>b</p>", 1, 0},
        {"ParagraphClosesParagraph", "<ul><li>a<li>b<li>c</ul>", 2, 3},
        {"VoidElements", "<div><br><img src=x><input></div>", 1, 0},
        {"RawTextHidesTags", "<script>if (a<b) '<div><div>'</script><style><i></style>", 1, 0},
        {"CommentHidesTags", "<!-- <div><div> --><b>", 1, 0},
        {"StrayEndTag", "<div></span><div>", 2, 1},
        {"NotATag", "a < b <3 </ c", 0, 0},
    };
    for (const TNestingCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each row's Depth and Cost are checked together, so a row fails if either one is off.
        const TNesting nesting = MeasureNesting(c.Page);
        EXPECT_EQ(nesting.Depth, c.Depth);
        EXPECT_EQ(nesting.Cost, c.Cost);
    }
}

TEST(CheckPage, LeavesAPageNestedTooDeeplyUnchecked)
{
    std::string deep;
    // 12000 unclosed div tags nest 12000 deep. The report must give that depth as text in
    // Difference.Before instead of parsing the page.
    for (int k = 0; k < 12000; ++k) {
        deep += "<div>";
    }
    const TCheckResult result = CheckPage(deep, deep, {});
    EXPECT_EQ(result.Difference.Kind, TDifferenceKind::Nesting);
    EXPECT_EQ(result.Difference.Before, "12000");
}

TEST(CheckPage, LeavesAPageTooLargeUnchecked)
{
    // One byte over MaxCheckedBytes is enough to skip the check. Difference.Before carries the
    // page's byte count.
    const std::string large(MaxCheckedBytes + 1, 'x');
    const TCheckResult result = CheckPage(large, "x", {});
    EXPECT_EQ(result.Difference.Kind, TDifferenceKind::Size);
    EXPECT_EQ(result.Difference.Before, std::to_string(MaxCheckedBytes + 1));
}

} // namespace
} // namespace brv::verify

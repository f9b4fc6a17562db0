/*
 * Checks the row helpers of a run: how byte counts and ratios become text, how a row takes its
 * name, folder, ratio and success from a path and two sizes, how failed and left rows differ, and
 * how the summary adds rows up. Several cases reach past 32-bit sizes, so any wrapping of a count
 * or total would show.
 */
#include <gtest/gtest.h>

#include "batch/Run.h"

namespace brv::batch {
namespace {

TEST(FormatSize, UnitsAndRounding)
{
    // A count from 1000 bytes is shown in kb and from 1000000 bytes in Mb, each as a multiple of
    // 1024 with two decimals. For 1000 that is 1000 / 1024 = 0.977, shown as 0.98. Mb is the
    // largest unit, so 5 GiB reads 5120.00 Mb.
    const std::pair<std::int64_t, std::string_view> cases[] = {
        {-1, "-1 b"},
        {0, "0 b"},
        {999, "999 b"},
        {1000, "0.98 kb"},
        {1023, "1.00 kb"},
        {1024, "1.00 kb"},
        {1152, "1.13 kb"}, // 1.125: the half goes up
        {999999, "976.56 kb"},
        {1000000, "0.95 Mb"},
        {1048576, "1.00 Mb"},
        {2147483647, "2048.00 Mb"},
        {5368709120, "5120.00 Mb"}, // 5 GiB: sizes are not cut to 32 bits
    };
    for (const auto& [count, expected] : cases) {
        SCOPED_TRACE(count);
        EXPECT_EQ(FormatSize(count), expected);
    }
}

TEST(FormatPercent, HalvesGoToTheEvenNeighbour)
{
    // 1/8 is 12.5% and goes down to the even 12, while 3/8 is 37.5% and goes up to the even 38.
    EXPECT_EQ(FormatPercent(1.0L / 8), "12%");
    EXPECT_EQ(FormatPercent(3.0L / 8), "38%");
    EXPECT_EQ(FormatPercent(2.0L / 3), "67%");
    EXPECT_EQ(FormatPercent(1), "100%");
}

TEST(MakeFileItem, DerivesNameFolderRatioAndSuccess)
{
    const TFileItem item = MakeFileItem("/site/img/a.htm", 600, 450);
    EXPECT_EQ(item.FileName, "a.htm");
    EXPECT_EQ(item.FilePath, "/site/img");
    EXPECT_TRUE(item.Success);
    EXPECT_EQ(FormatPercent(item.Ratio), "75%");

    // A file at the root has / as its folder, not an empty string.
    const TFileItem root = MakeFileItem("/a.htm", 0, 0);
    EXPECT_EQ(root.FilePath, "/");
    EXPECT_EQ(FormatPercent(root.Ratio), "100%"); // an empty file shows 100%

    // a size past 2 GiB keeps its value and its ratio
    const TFileItem big = MakeFileItem("/big.htm", 6000000000, 3000000000);
    EXPECT_EQ(big.OldSize, 6000000000);
    EXPECT_EQ(FormatPercent(big.Ratio), "50%");
}

TEST(MakeFileItem, AFailedFileHasNoSizes)
{
    // A new size of -1 marks a failure. The row then carries -1 for both sizes, even though 100
    // was given as the old size.
    const TFileItem item = MakeFileItem("/site/a.htm", 100, -1);
    EXPECT_FALSE(item.Success);
    EXPECT_FALSE(item.Skipped);
    EXPECT_EQ(item.OldSize, -1);
    EXPECT_EQ(item.NewSize, -1);

    const TFileFailure readOnly{TStage::Write, TFileError::ReadOnly, {}};
    const TFileItem failed = FailedItem("/site/a.htm", readOnly);
    EXPECT_FALSE(failed.Success);
    EXPECT_EQ(failed.OldSize, -1);
    EXPECT_EQ(failed.Failure, readOnly);
    EXPECT_EQ(failed.FileName, "a.htm");
}

TEST(LeftItem, IsSkippedWithItsSizeOnBothSides)
{
    const TFileItem item = LeftItem("/site/a.htm", 120, TLeftReason::SameFile);
    EXPECT_TRUE(item.Skipped);
    EXPECT_FALSE(item.Success);
    EXPECT_EQ(item.OldSize, 120);
    EXPECT_EQ(item.NewSize, 120);
    EXPECT_EQ(item.Left, TLeftReason::SameFile);
    EXPECT_EQ(item.Failure, TFileFailure{});
}

TEST(Summary, AddsUpOnlySuccessfulRowsAndCountsTheOthers)
{
    const TFileItem items[] = {
        MakeFileItem("/s/a.htm", 600, 450),
        MakeFileItem("/s/b.htm", 300, 150),
        MakeFileItem("/s/c.htm", 500, -1),
        LeftItem("/s/d.htm", 700, TLeftReason::Check),
    };
    // Only a.htm and b.htm add to the totals: 600 + 300 = 900 old bytes and 450 + 150 = 600 new
    // bytes. The failed c.htm and the left d.htm are each counted once.
    EXPECT_EQ(SumResults(items), (TSummary{2, 900, 600, 1, 1}));
    EXPECT_EQ(SumResults({}), TSummary{});
}

TEST(Summary, TotalsPastFourGigabytesDoNotWrap)
{
    const TFileItem items[] = {
        MakeFileItem("/s/a.htm", 3000000000, 1500000000),
        MakeFileItem("/s/b.htm", 3000000000, 1500000000),
    };
    const TSummary summary = SumResults(items);
    EXPECT_EQ(summary.TotalOld, 6000000000);
    EXPECT_EQ(summary.TotalNew, 3000000000);
    // 6000000000 / 1048576 = 5722.046, shown with two decimals.
    EXPECT_EQ(FormatSize(summary.TotalOld), "5722.05 Mb");
}

} // namespace
} // namespace brv::batch

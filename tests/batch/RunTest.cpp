// Run control: the checks, the recent lists, the confirmation, progress, Stop and close.

#include "batch/Run.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::Optimized;
using test::SamplePage;
using test::TDiskRun;
using test::TFakeRun;
using test::TListComboBox;

namespace fs = std::filesystem;

TEST(RunOptimize, StopBetweenFilesFinishesTheFileInHand)
{
    TDiskRun r;
    for (int i = 0; i < 10; ++i) {
        r.Write("f" + std::to_string(i) + ".htm", SamplePage);
    }
    r.Host.OnPump = [&r] {
        if (r.Host.Rows.size() == 3) {
            r.Run.StopActionExecute();
        }
    };
    r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Host.Rows.size(), 3u);
    EXPECT_EQ(r.Folder.Read("site/f2.htm"), Optimized(SamplePage));
    EXPECT_EQ(r.Folder.Read("site/f3.htm"), SamplePage);
    EXPECT_EQ(r.Host.Panels[0], " 3 文件已压缩        ");
    EXPECT_FALSE(r.Run.FRunning);
    EXPECT_EQ(r.Run.FFileCount, 0);
}

TEST(RunOptimize, ACloseDuringTheRunIsRefusedThenCarriedOutAtTheEnd)
{
    TDiskRun r;
    r.Write("a.htm", SamplePage);
    r.Write("b.htm", SamplePage);
    bool allowed = true;
    r.Host.OnPump = [&] {
        if (!r.Host.Rows.empty() && allowed) {
            allowed = r.Run.FormCloseQuery();
        }
    };
    r.StartFolderRun("*.htm", false);
    EXPECT_FALSE(allowed);
    EXPECT_EQ(r.Host.Rows.size(), 1u);
    EXPECT_EQ(r.Host.Closes, 1);
    EXPECT_EQ(r.Host.Panels[0], " 1 文件已压缩        ");
    EXPECT_TRUE(r.Run.FormCloseQuery()); // after the run the close goes ahead
}

TEST(RunOptimize, ShowsProgressAndTotals)
{
    TDiskRun r;
    r.Write("a.htm", SamplePage);
    r.Write("b.htm", "");
    std::vector<std::pair<int, int>> progress;
    r.Host.OnPump = [&] { progress.emplace_back(r.Run.FFileIndex, r.Run.FFileCount); };
    r.StartFolderRun("*.htm", false);
    const std::vector<std::string> expectedPanel1 = {
        "创建文件列表...      ",
        "",
        "压缩中      " + r.Site("a.htm") + "...",
        "压缩中      " + r.Site("b.htm") + "...",
        "",
        SummaryTotalsText(SumResults(r.Run.Results())),
    };
    EXPECT_EQ(r.Host.PanelHistory[1], expectedPanel1);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 2}, {1, 2}}), progress);
    EXPECT_FALSE(r.Host.ProgressStyle);
    EXPECT_EQ(r.Host.Panels[0], " 2 文件已压缩        ");
    const std::int64_t before = static_cast<std::int64_t>(SamplePage.size());
    const std::int64_t after = static_cast<std::int64_t>(Optimized(SamplePage).size());
    EXPECT_EQ(r.Host.Panels[1],
              " 原始大小: " + FormatSize(before) + ";  压缩大小:    " + FormatSize(after) +
                  ";  比率:  " + FormatPercent(static_cast<long double>(after) / before));
}

// ---- The checks, the recent lists and the confirmation

struct TChoiceRun
{
    TFakeRun Fake;
    TListComboBox FileBox;
    TListComboBox MaskBox;
    TListComboBox FolderBox;

    TChoiceRun(bool fileMode, std::string file, std::string mask, std::string folder)
        : FileBox(std::move(file))
        , MaskBox(std::move(mask))
        , FolderBox(std::move(folder))
    {
        Fake.Files.Add("/site/a.htm", "<p>  x </p>\n");
        Choice.OptimizeFile = fileMode;
        Choice.FileComboBox = &FileBox;
        Choice.MaskComboBox = &MaskBox;
        Choice.FolderComboBox = &FolderBox;
        Choice.SubFolders = true;
    }
    void Execute() { Fake.Run.OptimizeActionExecute(Choice); }

    TRunChoice Choice;
};

TEST(OptimizeActionExecute, ChecksInOrderWithTheirFocus)
{
    struct TCheckCase
    {
        const char* Name;
        bool FileMode;
        const char* File;
        const char* Mask;
        const char* Folder;
        std::string_view Warning;
        TChoiceField Focus;
    };
    const TCheckCase cases[] = {
        {"BlankFile", true, "   ", "", "", "未指定文件          ", TChoiceField::File},
        {"FolderIsNoFile", true, "/site", "", "", "文件不存在        ", TChoiceField::File},
        {"MissingFile", true, "/site/b.htm", "", "", "文件不存在        ", TChoiceField::File},
        {"MaskBeforeFolder", false, "", " ", "", "必须指定过滤          ", TChoiceField::Mask},
        {"UnclosedSet",
         false,
         "",
         "*.htm;[a-z.htm",
         "/site",
         "过滤无效        ",
         TChoiceField::Mask},
        {"BlankFolder", false, "", "*.htm", "  ", "未指定文件夹          ", TChoiceField::Folder},
        {"MissingFolder",
         false,
         "",
         "*.htm",
         "/nowhere",
         "文件夹不存在        ",
         TChoiceField::Folder},
    };
    for (const TCheckCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TChoiceRun r(c.FileMode, c.File, c.Mask, c.Folder);
        r.Execute();
        EXPECT_EQ(r.Fake.Host.Warnings, std::vector<std::string>{std::string(c.Warning)});
        EXPECT_EQ(r.Fake.Host.Focus, c.Focus);
        EXPECT_TRUE(r.Fake.Host.Questions.empty());
        EXPECT_EQ(r.Fake.Options.Files, settings::TComboList{});
        EXPECT_EQ(r.Fake.Options.Folders, settings::TComboList{});
        EXPECT_EQ(r.Fake.Host.Clears, 0);
    }
}

TEST(OptimizeActionExecute, ANoLeavesRecentListsAndRunFieldsButRunsNothing)
{
    TChoiceRun r(false, "", "*.htm", "/site");
    r.Fake.Options.Backup = true;
    r.Fake.Host.Answer = false;
    r.Execute();
    EXPECT_EQ(r.Fake.Host.Questions,
              std::vector<std::string>{
                  "压缩文件在        /site ?\r\r备份被允许\r备份文件夹是            /site.bak"});
    EXPECT_EQ(r.Fake.Options.Folders[1], "/site");
    EXPECT_EQ(r.Fake.Options.Masks[1], "*.htm");
    EXPECT_EQ(r.FolderBox.Items, std::vector<std::string>{"/site"});
    EXPECT_EQ(r.Fake.Run.FPath, "/site");
    EXPECT_TRUE(r.Fake.Run.FSubFolders);
    EXPECT_EQ(r.Fake.Host.Clears, 0);
    EXPECT_EQ(r.Fake.Files.ContentOf("/site/a.htm"), "<p>  x </p>\n");
}

TEST(OptimizeActionExecute, AYesRunsAFileRun)
{
    TChoiceRun r(true, "/site/a.htm", "", "");
    r.Execute();
    EXPECT_EQ(r.Fake.Host.Questions,
              std::vector<std::string>{"压缩文件      /site/a.htm ?\r\r备份被禁止        "});
    EXPECT_EQ(r.Fake.Options.Files[1], "/site/a.htm");
    ASSERT_EQ(r.Fake.Host.Rows.size(), 1u);
    EXPECT_TRUE(r.Fake.Host.Rows[0].Success);
}

TEST(OptimizeActionExecute, AnUnattendedRunWithYesAsksNothing)
{
    TChoiceRun r(false, "", "*.htm", "/site");
    r.Fake.Run.FCommandLine = true;
    r.Fake.Run.FNoConfirm = true;
    r.Execute();
    EXPECT_TRUE(r.Fake.Host.Questions.empty());
    EXPECT_EQ(r.Fake.Host.Rows.size(), 1u);
    // -y alone, without a path from the command line, still asks
    TChoiceRun asked(false, "", "*.htm", "/site");
    asked.Fake.Run.FNoConfirm = true;
    asked.Execute();
    EXPECT_EQ(asked.Fake.Host.Questions.size(), 1u);
}

} // namespace
} // namespace brv::batch

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>

#include "batch/Run.h"
#include "engine/Lines.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::TFakeFiles;
using test::TListComboBox;
using test::TRecordingHost;
using test::TTempFolder;
namespace fs = std::filesystem;

settings::TProgramOptions AllOn()
{
    settings::TProgramOptions options;
    options.OptimizerOptions = {true, true, true, true, true, true, true, "Generator;ProgId"};
    return options;
}

// A run over a real temporary folder "site".
struct TDiskRun
{
    TTempFolder Folder;
    TRecordingHost Host;
    settings::TProgramOptions Options = AllOn();
    TBatchRun Run{Host, DiskFileSystem(), Options};

    std::string Site(const std::string& below = {}) const
    {
        return Folder.Path(below.empty() ? "site" : "site/" + below);
    }
    void Write(const std::string& below, const std::string& content)
    {
        Folder.Write("site/" + below, content);
    }
    void StartFolderRun(const std::string& mask, bool subFolders)
    {
        Run.FOptimizeFile = false;
        Run.FPath = Site();
        Run.FMask = mask;
        Run.FSubFolders = subFolders;
        Run.RunOptimize();
    }
    std::vector<std::string> ListFiles(const std::string& path, const std::string& mask, bool sub)
    {
        Run.FOptimizeFile = false;
        Run.FPath = path;
        Run.FMask = mask;
        Run.FSubFolders = sub;
        Run.FRunning = true;
        Run.BuildFileList();
        std::vector<std::string> relative;
        for (const std::string& file : Run.FileList()) {
            relative.push_back(file.substr(Site().size() + 1));
        }
        return relative;
    }
};

std::string Optimized(const std::string& text)
{
    const std::vector<std::string_view> lines = engine::SplitLines(text);
    return OptimizeLines(lines, AllOn().OptimizerOptions);
}

const std::string Page = "<html>\n<body>\n<p>  Hello   <strong>world</strong> </p>\n</body>\n</html>\n";

// ---- File selection

TEST(BuildFileList, WalksFoldersInNameOrderAndMatchesOnlyFiles)
{
    TDiskRun r;
    for (const char* name : {"b.htm", "A.HTM", "c.html", "x.txt", "sub/d.htm", ".hidden/e.htm",
                             "folder.htm/f.htm"}) {
        r.Write(name, Page);
    }
    EXPECT_EQ(r.ListFiles(r.Site(), "*.htm", true),
              (std::vector<std::string>{".hidden/e.htm", "A.HTM", "b.htm", "folder.htm/f.htm",
                                        "sub/d.htm"}));
    EXPECT_EQ(r.Host.PanelHistory[1], (std::vector<std::string>{"创建文件列表...      ", ""}));
    EXPECT_EQ(r.ListFiles(r.Site(), "*.htm", false), (std::vector<std::string>{"A.HTM", "b.htm"}));
    // with or without a final '/', one '/' between the folder and the name
    EXPECT_EQ(r.ListFiles(r.Site() + "/", "*.htm", false),
              (std::vector<std::string>{"A.HTM", "b.htm"}));
}

TEST(BuildFileList, FolderOfOnlySubFoldersWithoutTheWalkIsEmpty)
{
    TDiskRun r;
    r.Write("sub/a.htm", Page);
    EXPECT_TRUE(r.ListFiles(r.Site(), "*.htm", false).empty());
}

TEST(BuildFileList, FileModeTakesTheFileWhateverTheMask)
{
    TDiskRun r;
    r.Write("a.txt", Page);
    r.Run.FOptimizeFile = true;
    r.Run.FPath = r.Site("a.txt");
    r.Run.FMask = "*.htm";
    r.Run.BuildFileList();
    EXPECT_EQ(r.Run.FileList(), std::vector<std::string>{r.Site("a.txt")});
    EXPECT_TRUE(r.Host.PanelHistory[1].empty());
}

TEST(BuildFileList, ALinkBackUpTheTreeIsNotEnteredAgain)
{
    TDiskRun r;
    r.Write("a.htm", Page);
    r.Write("sub/b.htm", Page);
    r.Folder.Write("elsewhere/c.htm", Page);
    fs::create_directory_symlink("..", r.Site("sub/up"));
    fs::create_directory_symlink(r.Folder.Path("elsewhere"), r.Site("sub/other"));
    // "up" leads to the folder above "site", which is walked once; "site" itself is not
    // entered again, so the walk ends
    const std::vector<std::string> files = r.ListFiles(r.Site(), "*.htm", true);
    EXPECT_EQ(std::count(files.begin(), files.end(), "sub/other/c.htm"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "a.htm"), 1);
    EXPECT_EQ(std::count(files.begin(), files.end(), "sub/b.htm"), 1);
    EXPECT_LT(files.size(), 6u);
}

TEST(RunOptimize, StopDuringADeepScanEndsEveryLevelAndProcessesNothing)
{
    TDiskRun r;
    r.Write("a/b/c/d/1.htm", Page);
    r.Write("a/b/c/d/2.htm", Page);
    r.Write("z.htm", Page);
    r.Host.OnPump = [&r] { r.Run.StopActionExecute(); }; // at the first pump, deep in a/b/c/d
    r.StartFolderRun("*.htm", true);
    EXPECT_EQ(r.Run.FileList(), std::vector<std::string>{r.Site("a/b/c/d/1.htm")});
    EXPECT_TRUE(r.Host.Rows.empty());
    EXPECT_EQ(r.Folder.Read("site/a/b/c/d/1.htm"), Page);
    EXPECT_EQ(r.Host.Panels[0], " 0 文件已压缩        ");
    EXPECT_EQ(r.Host.Pumps, 5); // one in each of the five levels
}

// ---- Run control over real files

TEST(RunOptimize, StopBetweenFilesFinishesTheFileInHand)
{
    TDiskRun r;
    for (int i = 0; i < 10; ++i) {
        r.Write("f" + std::to_string(i) + ".htm", Page);
    }
    r.Host.OnPump = [&r] {
        if (r.Host.Rows.size() == 3) {
            r.Run.StopActionExecute();
        }
    };
    r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Host.Rows.size(), 3u);
    EXPECT_EQ(r.Folder.Read("site/f2.htm"), Optimized(Page));
    EXPECT_EQ(r.Folder.Read("site/f3.htm"), Page);
    EXPECT_EQ(r.Host.Panels[0], " 3 文件已压缩        ");
    EXPECT_FALSE(r.Run.FRunning);
    EXPECT_EQ(r.Run.FFileCount, 0);
}

TEST(RunOptimize, ACloseDuringTheRunIsRefusedThenCarriedOutAtTheEnd)
{
    TDiskRun r;
    r.Write("a.htm", Page);
    r.Write("b.htm", Page);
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
    r.Write("a.htm", Page);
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
    const std::int64_t before = static_cast<std::int64_t>(Page.size());
    const std::int64_t after = static_cast<std::int64_t>(Optimized(Page).size());
    EXPECT_EQ(r.Host.Panels[1], " 原始大小: " + FormatSize(before) + ";  压缩大小:    " +
                                    FormatSize(after) + ";  比率:  " +
                                    FormatPercent(static_cast<long double>(after) / before));
}

// ---- Per-file compression

TEST(ProcessFile, CrLfInputGivesTheSameTextAsLf)
{
    TDiskRun r;
    std::string crlf;
    for (char c : Page) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    r.Write("crlf.htm", crlf);
    r.Write("mixed.htm", "<p>a</p>\r<p>b</p>\r\n<p>c</p>"); // lone CR, CR LF, no final break
    r.Run.ProcessFile(r.Site("crlf.htm"));
    r.Run.ProcessFile(r.Site("mixed.htm"));
    EXPECT_EQ(r.Folder.Read("site/crlf.htm"), Optimized(Page));
    EXPECT_EQ(r.Folder.Read("site/mixed.htm"), Optimized("<p>a</p>\n<p>b</p>\n<p>c</p>\n"));
    ASSERT_EQ(r.Host.Rows.size(), 2u);
    EXPECT_EQ(r.Host.Rows[0].OldSize, static_cast<std::int64_t>(crlf.size()));
    EXPECT_EQ(r.Host.Rows[0].NewSize, static_cast<std::int64_t>(Optimized(Page).size()));
    EXPECT_EQ(r.Host.Rows[0].FileName, "crlf.htm");
    EXPECT_EQ(r.Host.Rows[0].FilePath, r.Site());
}

TEST(ProcessFile, AnEmptyFileStaysEmptyAndShowsHundredPercent)
{
    TDiskRun r;
    r.Write("empty.htm", "");
    r.Run.ProcessFile(r.Site("empty.htm"));
    ASSERT_EQ(r.Host.Rows.size(), 1u);
    EXPECT_TRUE(r.Host.Rows[0].Success);
    EXPECT_EQ(r.Host.Rows[0].OldSize, 0);
    EXPECT_EQ(r.Host.Rows[0].NewSize, 0);
    EXPECT_EQ(RatioText(r.Host.Rows[0]), "100%");
    EXPECT_EQ(r.Folder.Read("site/empty.htm"), "");
}

TEST(ProcessFile, AReadOnlyFileIsBackedUpKeepsItsContentAndFails)
{
    TDiskRun r;
    r.Write("a.htm", Page);
    ::chmod(r.Site("a.htm").c_str(), 0444);
    r.Options.Backup = true;
    r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Host.Rows.size(), 1u);
    EXPECT_EQ(RatioText(r.Host.Rows[0]), "Error");
    EXPECT_EQ(r.Host.Rows[0].Reason, "read-only file");
    EXPECT_EQ(r.Folder.Read("site/a.htm"), Page);
    EXPECT_EQ(r.Folder.Read("site.bak/a.htm"), Page);
}

TEST(ProcessFile, AFileWithNulBytesIsLeftUntouched)
{
    TDiskRun r;
    const std::string utf16("<\0p\0>\0 \0 \0x\0<\0/\0p\0>\0", 20);
    r.Write("utf16.htm", utf16);
    r.Write("fine.htm", Page);
    r.Options.Backup = true;
    r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Host.Rows.size(), 2u);
    EXPECT_TRUE(r.Host.Rows[0].Success); // fine.htm comes first by name
    EXPECT_FALSE(r.Host.Rows[1].Success);
    EXPECT_NE(r.Host.Rows[1].Reason.find("NUL"), std::string::npos);
    EXPECT_EQ(r.Folder.Read("site/utf16.htm"), utf16);
    EXPECT_FALSE(fs::exists(r.Folder.Path("site.bak/utf16.htm")));
    EXPECT_EQ(r.Host.Panels[0], " 1 文件已压缩        ");
}

std::string FailOnBoom(std::span<const std::string_view> lines, const settings::TOptimizerOptions& options)
{
    if (!lines.empty() && lines[0] == "boom") {
        throw std::length_error("too long");
    }
    return OptimizeLines(lines, options);
}

TEST(ProcessFile, AnEngineFailureFailsOnlyThatFile)
{
    TDiskRun r;
    r.Write("a.htm", "boom\n");
    r.Write("b.htm", Page);
    r.Run.FOptimizer = FailOnBoom;
    r.StartFolderRun("*.htm", false);
    ASSERT_EQ(r.Host.Rows.size(), 2u);
    EXPECT_EQ(RatioText(r.Host.Rows[0]), "Error");
    EXPECT_NE(r.Host.Rows[0].Reason.find("too long"), std::string::npos);
    EXPECT_EQ(r.Folder.Read("site/a.htm"), "boom\n");
    EXPECT_EQ(r.Folder.Read("site/b.htm"), Optimized(Page));
}

// ---- Backups

TEST(GetBackupFolder, NextFreeSuffixWhereFilesAndFoldersCountAsTaken)
{
    TDiskRun r;
    r.Write("a.htm", Page);
    r.Run.FOptimizeFile = false;
    r.Run.FPath = r.Site() + "/";
    EXPECT_EQ(r.Run.GetBackupFolder(), r.Site() + ".bak");
    fs::create_directory(r.Site() + ".bak");
    EXPECT_EQ(r.Run.GetBackupFolder(), r.Site() + ".bak1");
    r.Folder.Write("site.bak1", "a file of that name");
    EXPECT_EQ(r.Run.GetBackupFolder(), r.Site() + ".bak2");
    // a single-file run takes the name from the file's folder
    r.Run.FOptimizeFile = true;
    r.Run.FPath = r.Site("a.htm");
    EXPECT_EQ(r.Run.GetBackupFolder(), r.Site() + ".bak2");
}

TEST(GetBackupFolder, IsNeverARelativeNameAtTheRootOrForDot)
{
    TFakeFiles files;
    TRecordingHost host;
    settings::TProgramOptions options = AllOn();
    TBatchRun run(host, files, options);
    run.FOptimizeFile = false;
    run.FPath = "/";
    EXPECT_EQ(run.GetBackupFolder(), "/.bak");
    run.FOptimizeFile = true;
    run.FPath = "/a.htm";
    EXPECT_EQ(run.GetBackupFolder(), "/.bak");
    run.FOptimizeFile = false;
    run.FPath = ".";
    EXPECT_EQ(run.GetBackupFolder(), fs::current_path().string() + ".bak");
}

TEST(BackupFile, RunsWithBackupsKeepEachCopyAtItsPlace)
{
    TDiskRun r;
    r.Options.Backup = true;
    r.Write("a.htm", Page);
    r.Write("img/sub/b.htm", Page);
    r.StartFolderRun("*.htm", true);
    EXPECT_EQ(r.Folder.Read("site.bak/a.htm"), Page);
    EXPECT_EQ(r.Folder.Read("site.bak/img/sub/b.htm"), Page);
    r.StartFolderRun("*.htm", true);
    EXPECT_EQ(r.Folder.Read("site.bak1/img/sub/b.htm"), Optimized(Page));
    r.StartFolderRun("*.htm", true);
    EXPECT_TRUE(fs::is_directory(r.Site() + ".bak2"));

    // a single-file run names its backup folder after the file's own folder
    r.Run.FOptimizeFile = true;
    r.Run.FPath = r.Site("img/sub/b.htm");
    r.Run.RunOptimize();
    EXPECT_TRUE(fs::exists(r.Site("img/sub.bak/b.htm")));
}

TEST(BackupFile, NoBackupFolderWhenBackupsAreOff)
{
    TDiskRun r;
    r.Write("a.htm", Page);
    r.StartFolderRun("*.htm", false);
    EXPECT_FALSE(fs::exists(r.Site() + ".bak"));
    EXPECT_EQ(r.Folder.Read("site/a.htm"), Optimized(Page));
}

// ---- Faults through the fake file system

struct TFakeRun
{
    TFakeFiles Files;
    TRecordingHost Host;
    settings::TProgramOptions Options = AllOn();
    TBatchRun Run{Host, Files, Options};

    void FolderRun()
    {
        Run.FOptimizeFile = false;
        Run.FPath = "/site";
        Run.FMask = "*.htm";
        Run.FSubFolders = true;
        Run.RunOptimize();
    }
};

TEST(ProcessFile, ARefusedWriteKeepsContentAndBackup)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "<p>  x </p>\n");
    r.Files.Add("/site/b.htm", "<p>  y </p>\n");
    r.Files.FailWrites["/site/a.htm"] = TFileError::NoSpace;
    r.Options.Backup = true;
    r.FolderRun();
    ASSERT_EQ(r.Host.Rows.size(), 2u);
    EXPECT_FALSE(r.Host.Rows[0].Success);
    EXPECT_EQ(r.Host.Rows[0].Reason, "no space left on the device");
    EXPECT_EQ(r.Files.ContentOf("/site/a.htm"), "<p>  x </p>\n");
    EXPECT_EQ(r.Files.ContentOf("/site.bak/a.htm"), "<p>  x </p>\n");
    EXPECT_TRUE(r.Host.Rows[1].Success);
}

TEST(ProcessFile, AFailedReadMakesNoBackupAndWritesNothing)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "<p>  x </p>\n");
    r.Files.FailReads.insert("/site/a.htm");
    r.Options.Backup = true;
    r.FolderRun();
    ASSERT_EQ(r.Host.Rows.size(), 1u);
    EXPECT_EQ(r.Host.Rows[0].Reason, "access denied");
    EXPECT_EQ(r.Files.ContentOf("/site.bak/a.htm"), "<missing>");
    EXPECT_EQ(r.Files.ContentOf("/site/a.htm"), "<p>  x </p>\n");
}

TEST(ProcessFile, AFileTooBigForMemoryFailsAloneAndTheRunGoesOn)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "<p>  x </p>\n");
    r.Files.Add("/site/b.htm", "<p>  y </p>\n");
    r.Files.ExhaustMemoryOn.insert("/site/a.htm");
    r.FolderRun();
    ASSERT_EQ(r.Host.Rows.size(), 2u);
    EXPECT_FALSE(r.Host.Rows[0].Success);
    EXPECT_NE(r.Host.Rows[0].Reason.find("bad_alloc"), std::string::npos);
    EXPECT_TRUE(r.Host.Rows[1].Success);
}

TEST(ProcessFile, AFailedBackupCopyIsSilentAndTheFileIsCompressed)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "<p>  x </p>\n");
    r.Files.FailCopies = true;
    r.Options.Backup = true;
    r.FolderRun();
    ASSERT_EQ(r.Host.Rows.size(), 1u);
    EXPECT_TRUE(r.Host.Rows[0].Success);
    EXPECT_EQ(r.Files.ContentOf("/site/a.htm"), Optimized("<p>  x </p>\n"));
}

TEST(ProcessFile, AFileThatVanishedBeforeItsTurnFails)
{
    TFakeRun r;
    r.Files.Add("/site/a.htm", "x");
    r.Files.Add("/site/b.htm", "y");
    r.Host.OnPump = [&r] { r.Files.Files.erase("/site/b.htm"); };
    r.FolderRun();
    ASSERT_EQ(r.Host.Rows.size(), 2u);
    EXPECT_FALSE(r.Host.Rows[1].Success);
    EXPECT_EQ(r.Host.Rows[1].OldSize, -1);
    EXPECT_EQ(r.Files.ContentOf("/site/b.htm"), "<missing>"); // not created again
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
        {"UnclosedSet", false, "", "*.htm;[a-z.htm", "/site", "过滤无效        ", TChoiceField::Mask},
        {"BlankFolder", false, "", "*.htm", "  ", "未指定文件夹          ", TChoiceField::Folder},
        {"MissingFolder", false, "", "*.htm", "/nowhere", "文件夹不存在        ", TChoiceField::Folder},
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

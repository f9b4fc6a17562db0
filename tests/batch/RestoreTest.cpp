#include "batch/Restore.h"

#include <gtest/gtest.h>

#include "batch/Manifest.h"
#include "batch/Sha256.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::TTempFolder;

// A site after a run: each page's copy in site.bak, its line in the manifest, and the page as
// the run left it (or as the test then changes it).
class TRunAftermath
{
public:
    TRunAftermath()
        : FWriter(DiskFileSystem(), Backup(), {Site(), "2026-12-13T05:50:00Z", {}})
    {}

    std::string Site() const { return FFolder.Path("site"); }
    std::string Backup() const { return FFolder.Path("site.bak"); }

    /// The run backed the page up, listed it, and (when replaced) wrote after in its place.
    void Page(const std::string& relative,
              const std::string& before,
              const std::string& after,
              bool replaced = true)
    {
        FFolder.Write("site.bak/" + relative, before);
        EXPECT_EQ(FWriter.Add({relative,
                               static_cast<std::int64_t>(before.size()),
                               static_cast<std::int64_t>(after.size()),
                               Sha256Hex(before),
                               Sha256Hex(after)}),
                  TFileError::None);
        FFolder.Write("site/" + relative, replaced ? after : before);
    }
    std::string Read(const std::string& relative) const { return FFolder.Read(relative); }
    void Write(const std::string& relative, const std::string& content) const
    {
        FFolder.Write(relative, content);
    }
    void Remove(const std::string& relative) const
    {
        std::filesystem::remove(FFolder.Path(relative));
    }

private:
    TTempFolder FFolder;
    TManifestWriter FWriter;
};

std::vector<TRestoreAction> ActionsOf(const TRestorePlan& plan)
{
    std::vector<TRestoreAction> actions;
    for (const TRestoreFile& file : plan.Files) {
        actions.push_back(file.Action);
    }
    return actions;
}

void RestoreAll(const TRestorePlan& plan)
{
    for (const TRestoreFile& file : plan.Files) {
        if (RestoresFile(file)) {
            EXPECT_EQ(RestoreFile(DiskFileSystem(), file), TFileError::None) << file.Relative;
        }
    }
}

// A page edited since the run keeps the edit and is listed; a deleted page comes back; --force
// puts the copy over the edit too.
TEST(Restore, LeavesChangedFilesAndBringsBackDeletedOnes)
{
    TRunAftermath run;
    run.Page("a.htm", "<p>  a  </p>\n", "<p>a</p>");
    run.Page("b.htm", "<p>  b  </p>\n", "<p>b</p>");
    run.Page("news/c.htm", "<p>  c  </p>\n", "<p>c</p>");
    run.Write("site/b.htm", "<p>b, edited</p>");
    run.Remove("site/news/c.htm");

    const TRestorePlan plan = PlanRestore(DiskFileSystem(), run.Backup(), false);
    ASSERT_EQ(plan.Problem, TRestoreProblem::None);
    EXPECT_TRUE(plan.HasManifest);
    EXPECT_EQ(
        ActionsOf(plan),
        (std::vector{TRestoreAction::Replace, TRestoreAction::Changed, TRestoreAction::Recreate}));
    RestoreAll(plan);
    EXPECT_EQ(run.Read("site/a.htm"), "<p>  a  </p>\n");
    EXPECT_EQ(run.Read("site/b.htm"), "<p>b, edited</p>");
    EXPECT_EQ(run.Read("site/news/c.htm"), "<p>  c  </p>\n");

    const TRestorePlan forced = PlanRestore(DiskFileSystem(), run.Backup(), true);
    EXPECT_EQ(ActionsOf(forced),
              (std::vector{
                  TRestoreAction::Unchanged, TRestoreAction::Replace, TRestoreAction::Unchanged}));
    RestoreAll(forced);
    EXPECT_EQ(run.Read("site/b.htm"), "<p>  b  </p>\n");
}

// Killed half way: a listed page already replaced, a listed page not yet replaced, a copy made
// just before the kill and never listed (its page was never touched), a torn last line.
TEST(Restore, TakesBackARunKilledHalfWay)
{
    TRunAftermath run;
    run.Page("a.htm", "<p>  a  </p>\n", "<p>a</p>");
    run.Page("b.htm", "<p>  b  </p>\n", "<p>b</p>", false);
    run.Write("site.bak/c.htm", "<p>  c  </p>\n");
    run.Write("site/c.htm", "<p>  c  </p>\n");
    const std::string manifest = "site.bak/" + std::string(ManifestName);
    run.Write(manifest, run.Read(manifest) + R"({"path":"c.htm","size-be)");

    const TRestorePlan plan = PlanRestore(DiskFileSystem(), run.Backup(), false);
    EXPECT_EQ(ActionsOf(plan), (std::vector{TRestoreAction::Replace, TRestoreAction::Unchanged}));
    RestoreAll(plan);
    EXPECT_EQ(run.Read("site/a.htm"), "<p>  a  </p>\n");
    EXPECT_EQ(run.Read("site/b.htm"), "<p>  b  </p>\n");
    EXPECT_EQ(run.Read("site/c.htm"), "<p>  c  </p>\n");
}

// A copy that is not what the run read is never put back, even by force; a manifest that names a
// place outside the run's folder is not followed.
TEST(Restore, RefusesDamagedCopiesAndPathsOutsideTheRun)
{
    TRunAftermath run;
    run.Page("a.htm", "<p>  a  </p>\n", "<p>a</p>");
    run.Page("../outside.htm", "old", "new");
    run.Write("site.bak/a.htm", "damaged");
    const TRestorePlan plan = PlanRestore(DiskFileSystem(), run.Backup(), true);
    EXPECT_EQ(ActionsOf(plan), (std::vector{TRestoreAction::CopyDamaged}));
}

// An older version's folder has no manifest: its copies go back by relative path.
TEST(Restore, FolderWithoutManifestByRelativePath)
{
    TTempFolder folder;
    folder.Write("site.bak2/a.htm", "<p>  a  </p>\n");
    folder.Write("site.bak2/sub/b.htm", "<p>  b  </p>\n");
    folder.Write("site/a.htm", "<p>a</p>");
    folder.Write("site/sub/b.htm", "<p>  b  </p>\n");
    const TRestorePlan plan = PlanRestore(DiskFileSystem(), folder.Path("site.bak2/"), false);
    EXPECT_FALSE(plan.HasManifest);
    EXPECT_EQ(plan.RunFolder, folder.Path("site"));
    EXPECT_EQ(ActionsOf(plan), (std::vector{TRestoreAction::Replace, TRestoreAction::Unchanged}));
    RestoreAll(plan);
    EXPECT_EQ(folder.Read("site/a.htm"), "<p>  a  </p>\n");

    EXPECT_EQ(PlanRestore(DiskFileSystem(), folder.Path("site"), false).Problem,
              TRestoreProblem::NotABackup);
    EXPECT_EQ(PlanRestore(DiskFileSystem(), folder.Path("none.bak"), false).Problem,
              TRestoreProblem::FolderNotFound);
}

TEST(Restore, RunFolderOfBackupName)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/w/site.bak", "/w/site"},
        {"/w/site.bak12/", "/w/site"},
        {"/.bak", "/"},
        {"/w/site.old", ""},
        {"/w/.bak", ""},
    };
    for (const auto& [backup, run] : cases) {
        EXPECT_EQ(RunFolderOfBackup(backup), run) << backup;
    }
}

} // namespace
} // namespace brv::batch

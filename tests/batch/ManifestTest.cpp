#include "batch/Manifest.h"

#include <gtest/gtest.h>

#include "batch/Sha256.h"
#include "tests/batch/BatchTestSupport.h"

namespace brv::batch {
namespace {

using test::TTempFolder;

TManifestEntry Entry(const std::string& path, const std::string& before, const std::string& after)
{
    return {path,
            static_cast<std::int64_t>(before.size()),
            static_cast<std::int64_t>(after.size()),
            Sha256Hex(before),
            Sha256Hex(after)};
}

const TManifestRun SampleRun = {
    "/home/li/site", "2026-12-13T05:50:00Z", {{"RemoveWhitespaces", "1"}, {"Metas", "Generator"}}};

// Written by the writer on a real disk and read back: the run once, every file, and a name that
// is not UTF-8 kept byte for byte.
TEST(Manifest, RoundTripThroughTheWriter)
{
    TTempFolder folder;
    TManifestWriter writer(DiskFileSystem(), folder.Path(), SampleRun);
    const TManifest written = {
        SampleRun,
        {Entry("index.html", "<p>  a </p>", "<p>a</p>"), Entry("news/\xff.htm", "x", "")}};
    for (const TManifestEntry& entry : written.Files) {
        ASSERT_EQ(writer.Add(entry), TFileError::None);
    }
    const TReadResult read = DiskFileSystem().ReadFile(folder.Path(std::string(ManifestName)));
    ASSERT_EQ(read.Error, TFileError::None);
    EXPECT_EQ(ParseManifest(read.Content), written);
}

// A line cut short by a crash is not trusted; the lines before it are. A file that does not
// begin with a run line is no manifest of ours.
TEST(Manifest, ReadsWhatACrashLeftAndRefusesOtherFiles)
{
    const std::string whole =
        ManifestRunLine(SampleRun) + ManifestEntryLine(Entry("a.htm", "a ", "a"));
    const std::string torn = ManifestEntryLine(Entry("b.htm", "b ", "b"));
    const std::optional<TManifest> read = ParseManifest(whole + torn.substr(0, torn.size() / 2));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->Files.size(), 1u);
    EXPECT_EQ(read->Files[0].Path, "a.htm");

    EXPECT_FALSE(ParseManifest(R"({"path":"a.htm"})"
                               "\n")
                     .has_value());
    EXPECT_FALSE(ParseManifest("").has_value());
    EXPECT_FALSE(ParseManifest("<html>\n").has_value());
}

} // namespace
} // namespace brv::batch

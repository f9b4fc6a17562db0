/*
 * Tests that FormatOptionsReport writes one name=value line per option, in record order, with only
 * the non-empty list slots shown as List.N lines, and the store path last. The first test loads
 * from an absent store, so the report shows the defaults, and checks that no settings folder was
 * made. The second test fills a record by hand.
 */
#include "settings/OptionsReport.h"

#include <string>

#include <gtest/gtest.h>

#include "settings/OptionsIO.h"
#include "tests/settings/StoreFixture.h"

namespace brv::settings {
namespace {

using TOptionsReportTest = test::TStoreTest;

// What a first start will use, shown without leaving a store behind.
TEST_F(TOptionsReportTest, FirstStartShowsDefaultsInRecordOrder)
{
    // With no store yet, loading gives the first-start defaults without creating anything on disk.
    LoadOptions();
    EXPECT_EQ(FormatOptionsReport(ProgramOptions),
              "RemoveWhitespaces=true\n"
              "MergeLine=true\n"
              "RemoveQuotes=true\n"
              "UseShortTags=true\n"
              "RemoveComments=true\n"
              "RemoveMetas=true\n"
              "RemoveDocType=false\n"
              "Metas=Generator;ProgId\n"
              "ShortDocType=false\n"
              "DefaultAttributes=false\n"
              "OptionalEndTags=false\n"
              "StyleAttributes=false\n"
              "ClassLists=false\n"
              "Masks.1=*.htm;*.html\n"
              "WindowState=0\n"
              "WindowWidth=630\n"
              "WindowHeight=460\n"
              "OpenDialogFilterIndex=0\n"
              "MaskValue=*.htm;*.html\n"
              "SubFolders=true\n"
              "OptimizeFile=true\n"
              "Backup=true\n"
              "Verify=true\n"
              "Language=auto\n"
              "Store=" +
                  StoreFile().string() + "\n");
    // Neither loading nor formatting may create the settings folder.
    EXPECT_FALSE(std::filesystem::exists(Folder()));
}

TEST_F(TOptionsReportTest, ListsShowNonEmptySlotsByNumber)
{
    TProgramOptions options;
    options.Switches.RemoveMetas = true;
    options.Files[2] = "/w/a b.htm";
    // A lone space counts as non-empty, so this slot shows as "Files.8= ".
    options.Files[8] = " ";
    options.Folders[1] = "/w";
    options.WindowState = 2;
    // Negative numbers are shown with their sign.
    options.WindowWidth = -1;
    const std::string report = FormatOptionsReport(options);
    EXPECT_NE(report.find("RemoveComments=false\nRemoveMetas=true\nRemoveDocType=false\nMetas=\n"
                          "ShortDocType=false\nDefaultAttributes=false\nOptionalEndTags=false\n"
                          "StyleAttributes=false\nClassLists=false\n"
                          "Files.2=/w/a b.htm\nFiles.8= \nFolders.1=/w\nWindowState=2\n"
                          "WindowWidth=-1\n"),
              std::string::npos)
        << report;
    // Every mask slot is empty in this record, so no Masks line appears at all.
    EXPECT_EQ(report.find("Masks."), std::string::npos);
}

} // namespace
} // namespace brv::settings

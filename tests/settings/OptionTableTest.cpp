// The option table drives the store, the report and the defaults: every row must reach each of
// them under its own name, so that an option added as one row is stored, read and shown.

#include "settings/OptionTable.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "settings/OptionsReport.h"
#include "tests/settings/StoreFixture.h"

namespace brv::settings {
namespace {

class TOptionTableStore : public test::TStoreTest
{};

TEST(OptionTable, NamesAndLettersAreUniqueAndEachRowHasOneKindOfValue)
{
    std::set<std::string_view> names;
    std::set<char> letters;
    std::set<std::string_view> longNames{"help", "settings", "max"};
    for (const TOptionRow& row : OptionTable) {
        SCOPED_TRACE(row.StoredName);
        EXPECT_TRUE(names.insert(row.StoredName).second);
        if (row.Letter != '\0') {
            EXPECT_TRUE(letters.insert(row.Letter).second);
        }
        if (!row.LongName.empty()) {
            EXPECT_TRUE(longNames.insert(row.LongName).second);
            EXPECT_NE(row.Switch, nullptr) << "a long name switches on and off";
        }
        EXPECT_NE(row.Switch == nullptr, row.Text == nullptr);
    }
    EXPECT_EQ(letters.count('y'), 0u) << "-y answers the question; it is no option";
}

// Each row, turned away from its default alone, is stored, loads back, and shows in the report.
TEST_F(TOptionTableStore, EveryRowIsStoredReadAndReportedUnderItsName)
{
    TProgramOptions defaults;
    SetOptionDefaults(defaults);
    for (const TOptionRow& row : OptionTable) {
        SCOPED_TRACE(row.StoredName);
        TProgramOptions changed = defaults;
        std::string shown;
        if (row.Switch != nullptr) {
            row.Switch(changed) = !row.DefaultOn;
            shown = row.DefaultOn ? "false" : "true";
        } else {
            row.Text(changed) = "x;y";
            shown = "x;y";
        }
        ProgramOptions = changed;
        SaveOptions();
        ProgramOptions = TProgramOptions{};
        LoadOptions();
        EXPECT_EQ(ProgramOptions, changed);
        const std::string report = "\n" + FormatOptionsReport(ProgramOptions);
        EXPECT_NE(report.find("\n" + std::string(row.StoredName) + "=" + shown + "\n"),
                  std::string::npos)
            << report;
    }
}

} // namespace
} // namespace brv::settings

// Real pages: the engine must take any of them with every switch on and with every switch off,
// and never make a page longer (the output may only gain the line break after the last line).

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/engine/EngineTestSupport.h"

namespace brv::engine {
namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The pages kept with the tests, and the larger public corpus when it lies beside the checkout.
TEST(Corpus, EveryPageOptimizesWithoutGrowing)
{
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& folder : {std::filesystem::path(BRV_TEST_DATA) / "pages",
                                                std::filesystem::path(BRV_CORPUS_DIR) / "public"}) {
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
    }
    int pages = 0;
    for (const std::filesystem::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string page = ReadFile(file);
        for (const std::string_view switches : {"wlqtcde", ""}) {
            SCOPED_TRACE(switches);
            EXPECT_LE(test::Run(page, switches, "Generator;ProgId").size(), page.size() + 1);
        }
        ++pages;
    }
    EXPECT_GE(pages, 5);
}

} // namespace
} // namespace brv::engine

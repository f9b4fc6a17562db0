// Every build of the byte loops (plain, SSE2, AVX2, AVX-512BW) must give the plain build's output,
// byte for byte: over the fuzz seeds and over generated pages that put tags, quotes, white space
// and line breaks across the vectors' edges, with every switch set.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "tests/engine/EngineTestSupport.h"

namespace brv::engine {
namespace {

// Each of the seven low bits turns on one switch, so bits 0 to 127 give every combination. The
// fixed Metas list lets RemoveMetas act on the generated "<meta name=generator>" piece.
TSwitches SwitchSet(unsigned bits)
{
    TSwitches switches;
    switches.RemoveWhitespaces = (bits & 0x01) != 0;
    switches.MergeLine = (bits & 0x02) != 0;
    switches.RemoveQuotes = (bits & 0x04) != 0;
    switches.UseShortTags = (bits & 0x08) != 0;
    switches.RemoveComments = (bits & 0x10) != 0;
    switches.RemoveMetas = (bits & 0x20) != 0;
    switches.RemoveDocType = (bits & 0x40) != 0;
    switches.Metas = "Generator;ProgId";
    return switches;
}

// Pieces that mean something to the engine, and long runs that fill whole vectors.
std::vector<std::string> Pieces()
{
    // The runs of 70 spaces, 33 line breaks and 65 letters are each longer than a 64-byte vector.
    // The title with 50 quoted spaces puts white space inside a value over many bytes.
    return {"<",
            ">",
            "</",
            "<!--",
            "-->",
            "--",
            " ",
            "  ",
            "\t",
            "\n",
            "\r\n",
            "\r",
            "\"",
            "'",
            "=",
            " = ",
            "a",
            "word",
            "<p>",
            "</p>",
            "<b>",
            "</b>",
            "<i>",
            "</i>",
            "<img src=x>",
            "<div",
            "<pre>",
            "</pre>",
            "<script>",
            "</script>",
            "<style>",
            "</style>",
            "<textarea>",
            "<meta name=generator>",
            "<strong",
            "<!DOCTYPE html>",
            "/*",
            "*/",
            "{",
            ";",
            "\x01",
            "\xe4\xb8\xad",
            "<svg>",
            "</svg>",
            " class=\"c\"",
            std::string(70, ' '),
            std::string(33, '\n'),
            std::string(65, 'x'),
            "\n" + std::string(40, ' '),
            " title=\"" + std::string(50, ' ') + "\""};
}

// Three hundred pages of 1 to 120 pieces, each drawn uniformly from the list. With the fixed seed,
// one standard library yields the same pages on each run.
std::vector<std::string> GeneratedPages()
{
    const std::vector<std::string> pieces = Pieces();
    std::mt19937 random(20261213); // fixed: a failure shows again on every run
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> count(1, 120);
    std::vector<std::string> pages;
    for (int n = 0; n < 300; ++n) {
        std::string page;
        for (int k = count(random); k > 0; --k) {
            page += pieces[pick(random)];
        }
        pages.push_back(page);
    }
    return pages;
}

std::vector<std::string> SeedPages()
{
    std::vector<std::string> pages;
    std::error_code error;
    // The error_code overload turns a missing or unreadable seed directory into no pages instead
    // of an exception. The seed test then fails on its ASSERT_FALSE.
    for (const auto& entry : std::filesystem::directory_iterator(BRV_ENGINE_SEEDS, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string seed{std::istreambuf_iterator<char>(in), {}};
        // An empty file has no switch byte to drop, so it is skipped.
        if (!seed.empty()) {
            pages.push_back(seed.substr(1)); // the first byte picks the fuzz target's switches
        }
    }
    return pages;
}

// Each available wide path is compared with Plain on every page under all 128 switch sets.
// ASSERT_EQ returns from this helper at the first mismatch, naming the page index and bits, and
// leaves later pages unchecked in that run.
void ExpectEveryPathEqualsPlain(const std::vector<std::string>& pages)
{
    for (const TVectorPath path : {TVectorPath::Sse2, TVectorPath::Avx2, TVectorPath::Avx512}) {
        if (!VectorPathAvailable(path)) {
            continue;
        }
        SCOPED_TRACE(static_cast<int>(path));
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (unsigned bits = 0; bits < 128; ++bits) {
                const TSwitches switches = SwitchSet(bits);
                ASSERT_EQ(Optimize(pages[p], switches, path),
                          Optimize(pages[p], switches, TVectorPath::Plain))
                    << "page " << p << ", switches " << bits;
            }
        }
    }
}

TEST(VectorPath, EveryPathGivesThePlainOutputOnTheFuzzSeeds)
{
    const std::vector<std::string> pages = SeedPages();
    ASSERT_FALSE(pages.empty());
    ExpectEveryPathEqualsPlain(pages);
}

TEST(VectorPath, EveryPathGivesThePlainOutputOnGeneratedPages)
{
    ExpectEveryPathEqualsPlain(GeneratedPages());
}

TEST(VectorPath, TheBestPathIsAvailableAndPlainAlwaysIs)
{
    EXPECT_TRUE(VectorPathAvailable(BestVectorPath()));
    EXPECT_TRUE(VectorPathAvailable(TVectorPath::Plain));
    // The two-argument Optimize call shows that, with 'w', the default path collapses the double
    // space and ends the page with a line break.
    EXPECT_EQ(Optimize("a  b", test::SwitchesOf("w")), "a b\n");
}

} // namespace
} // namespace brv::engine

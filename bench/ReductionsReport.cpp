// What the extra reductions save over a folder of pages, under the document check: for the seven
// (all but RemoveDocType), each extra reduction added alone, and all of them, the bytes a checked
// run writes (a page the check rejects stays as it was) and how many pages the check held each
// extra reduction back on. Prints Markdown tables.
//
//   brv_reductions_report FOLDER

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Reduce.h"
#include "verify/Guard.h"

namespace {

using brv::engine::TSwitches;

// One run over every page: bytes written, pages left as they were, and per extra reduction the
// pages it was held back on.
struct TTally
{
    std::int64_t Bytes = 0;
    int Left = 0;
    std::array<int, std::size(brv::engine::ExtraReductions)> HeldBack{};
};

void Add(TTally& tally, std::string_view page, const TSwitches& switches)
{
    const brv::verify::TGuardedOutput got = brv::verify::OptimizeChecked(page, switches);
    if (!got.Check.Same()) {
        tally.Bytes += static_cast<std::int64_t>(page.size());
        ++tally.Left;
        return;
    }
    tally.Bytes += static_cast<std::int64_t>(got.Output.size());
    for (std::size_t k = 0; k < tally.HeldBack.size(); ++k) {
        tally.HeldBack[k] += got.HeldBack.*brv::engine::ExtraReductions[k] ? 1 : 0;
    }
}

std::string Percent(double part, double whole)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%", 100.0 * part / whole);
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: brv_reductions_report FOLDER\n";
        return 2;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());

    TSwitches seven; // the defaults but RemoveDocType
    seven.RemoveWhitespaces = seven.MergeLine = seven.RemoveQuotes = seven.UseShortTags = true;
    seven.RemoveComments = seven.RemoveMetas = true;
    seven.Metas = "Generator;ProgId";
    constexpr std::size_t Extras = std::size(brv::engine::ExtraReductions);
    TTally sevenTally;
    TTally allTally;
    std::array<TTally, Extras> alone{};
    std::int64_t input = 0;
    TSwitches all = seven;
    for (const auto member : brv::engine::ExtraReductions) {
        all.*member = true;
    }
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string page{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        input += static_cast<std::int64_t>(page.size());
        Add(sevenTally, page, seven);
        Add(allTally, page, all);
        for (std::size_t k = 0; k < Extras; ++k) {
            TSwitches one = seven;
            one.*brv::engine::ExtraReductions[k] = true;
            Add(alone[k], page, one);
        }
    }

    const double in = static_cast<double>(input);
    std::cout << "| switches, checked | output bytes | output/input | saved beyond the seven "
                 "| pages left as they were | pages held back |\n";
    std::cout << "|---|--:|--:|--:|--:|--:|\n";
    std::cout << "| the seven but RemoveDocType | " << sevenTally.Bytes << " | "
              << Percent(static_cast<double>(sevenTally.Bytes), in) << " | - | " << sevenTally.Left
              << " | - |\n";
    for (std::size_t k = 0; k < Extras; ++k) {
        TSwitches only;
        only.*brv::engine::ExtraReductions[k] = true;
        std::cout << "| + " << brv::verify::ExtraReductionNames(only) << " | " << alone[k].Bytes
                  << " | " << Percent(static_cast<double>(alone[k].Bytes), in) << " | "
                  << Percent(static_cast<double>(sevenTally.Bytes - alone[k].Bytes), in) << " | "
                  << alone[k].Left << " | " << alone[k].HeldBack[k] << " |\n";
    }
    std::string heldBack;
    for (std::size_t k = 0; k < Extras; ++k) {
        TSwitches only;
        only.*brv::engine::ExtraReductions[k] = true;
        heldBack += (k == 0 ? "" : ", ") + brv::verify::ExtraReductionNames(only) + " " +
                    std::to_string(allTally.HeldBack[k]);
    }
    std::cout << "| + all five (--max) | " << allTally.Bytes << " | "
              << Percent(static_cast<double>(allTally.Bytes), in) << " | "
              << Percent(static_cast<double>(sevenTally.Bytes - allTally.Bytes), in) << " | "
              << allTally.Left << " | " << heldBack << " |\n";
    std::cout << "\nInput: " << files.size() << " pages, " << input << " bytes.\n";
    return 0;
}

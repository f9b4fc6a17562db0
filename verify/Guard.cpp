#include "verify/Guard.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/Reduce.h"

namespace brv::verify {

namespace {

// The extra reductions' names as messages give them, in the order of ExtraReductions.
constexpr std::array<std::string_view, 5> ExtraNames = {"short DOCTYPE",
                                                        "boolean and default attributes",
                                                        "optional end tags",
                                                        "style attributes",
                                                        "class lists"};

static_assert(std::size(engine::ExtraReductions) == ExtraNames.size());

// The switches with the extra reductions of extras instead of their own.
TSwitches WithExtras(const TSwitches& switches, const TSwitches& extras)
{
    TSwitches result = switches;
    for (const auto member : engine::ExtraReductions) {
        result.*member = extras.*member;
    }
    return result;
}

// One extra reduction tried alone, and what it gave.
struct TTrial
{
    bool TSwitches::*Member;
    TGuardedOutput Result;
};

} // namespace

TGuardedOutput
OptimizeChecked(std::string_view page, const TSwitches& switches, const TPageCheck& check)
{
    TGuardedOutput all;
    all.Output = engine::Optimize(page, switches);
    all.Check = check(page, all.Output, switches);
    if (all.Check.Same() || !engine::AnyExtraReduction(switches)) {
        return all;
    }
    const TSwitches sevenSwitches = engine::WithoutExtraReductions(switches);
    TGuardedOutput seven;
    seven.Output = engine::Optimize(page, sevenSwitches);
    seven.Check = check(page, seven.Output, switches);
    if (!seven.Check.Same()) {
        return seven; // the page fails without the extra reductions too
    }
    TSwitches kept; // only the extra reductions' switches are used
    std::vector<TTrial> passed;
    for (const auto member : engine::ExtraReductions) {
        if (!(switches.*member)) {
            continue;
        }
        TSwitches one = sevenSwitches;
        one.*member = true;
        TTrial trial{member, {}};
        trial.Result.Output = engine::ApplyExtraReductions(seven.Output, one);
        trial.Result.Check = check(page, trial.Result.Output, switches);
        if (trial.Result.Check.Same()) {
            kept.*member = true;
            passed.push_back(std::move(trial));
        }
    }
    const TSwitches allOn = WithExtras(TSwitches{}, switches);
    if (passed.size() > 1) {
        TGuardedOutput together;
        together.Output =
            engine::ApplyExtraReductions(seven.Output, WithExtras(sevenSwitches, kept));
        together.Check = check(page, together.Output, switches);
        if (together.Check.Same()) {
            together.HeldBack = allOn;
            for (const auto member : engine::ExtraReductions) {
                together.HeldBack.*member = allOn.*member && !(kept.*member);
            }
            return together;
        }
    }
    // Each passed reduction keeps the document alone: the one that saves most is kept, and every
    // other one counts as held back.
    TGuardedOutput result = std::move(seven);
    bool TSwitches::*chosen = nullptr;
    for (TTrial& trial : passed) {
        if (trial.Result.Output.size() < result.Output.size()) {
            result = std::move(trial.Result);
            chosen = trial.Member;
        }
    }
    result.HeldBack = allOn;
    if (chosen != nullptr) {
        result.HeldBack.*chosen = false;
    }
    return result;
}

std::string ExtraReductionNames(const TSwitches& switches)
{
    std::string names;
    for (std::size_t k = 0; k < ExtraNames.size(); ++k) {
        if (switches.*engine::ExtraReductions[k]) {
            names += names.empty() ? "" : ", ";
            names += ExtraNames[k];
        }
    }
    return names;
}

} // namespace brv::verify

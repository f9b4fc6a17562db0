#pragma once
// The extra reductions under the document check: a page keeps each of them only where the check
// still finds the same document in its output. The seven reductions are not weighed here; their
// output stands or falls with the check's verdict, as without the extra ones.

#include <functional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "verify/Verify.h"

namespace brv::verify {

/// A page's compressed text, the check's verdict on it, and the extra reductions left out.
struct TGuardedOutput
{
    std::string Output;
    TCheckResult Check;         // Output against the page
    engine::TSwitches HeldBack; // of the extra reductions, those left out (their switches on)
};

/// A check of a page's old and new text under the switches.
using TPageCheck =
    std::function<TCheckResult(std::string_view, std::string_view, const TSwitches&)>;

/// Compresses page by switches and checks the output. When the check fails and extra reductions
/// are on, each is tried alone over the seven's output; those that pass are kept (together when
/// together they pass, else the one that saves most), the others are held back. When the seven
/// alone fail the check, their output comes back with that verdict.
TGuardedOutput OptimizeChecked(std::string_view page,
                               const TSwitches& switches,
                               const TPageCheck& check = CheckPage);

/// The names of the extra reductions whose switches are on, separated by ", ".
std::string ExtraReductionNames(const TSwitches& switches);

} // namespace brv::verify

#pragma once
// Invariant checks of the fuzz targets. They abort in every build type, so that the fuzzer and
// the corpus replayer report a broken invariant as a crash with the input that caused it.

#include <cstdio>
#include <cstdlib>

namespace brv::fuzz {

/// Aborts with what when condition is false.
inline void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

} // namespace brv::fuzz

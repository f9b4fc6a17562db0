#pragma once
// SHA-256 of a byte string, to tell whether a file still holds what a run wrote or read.

#include <string>
#include <string_view>

namespace brv::batch {

/// The SHA-256 digest of data as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view data);

} // namespace brv::batch

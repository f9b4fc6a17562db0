#pragma once
// Small text helpers of the tag rules. Strings are bytes: only the ASCII letters a-z and A-Z
// fold their case, every other byte (UTF-8, GBK) compares and copies as it is.

#include <cstddef>
#include <string>
#include <string_view>

#include "text/Ascii.h"

namespace brv::engine {

/// The value of attribute name in a tag's text (as written, quotes removed), or empty.
std::string GetAttrValue(std::string_view tag, std::string_view name);

} // namespace brv::engine

#pragma once
// Small text helpers of the tag rules. Strings are bytes: only the ASCII letters a-z and A-Z
// fold their case, every other byte (UTF-8, GBK) compares and copies as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace brv::engine {

/// The value of attribute name in a tag's text (as written, quotes removed), or empty.
std::string GetAttrValue(std::string_view tag, std::string_view name);

/// A copy of s with the letters a-z made upper case.
std::string UpperCase(std::string_view s);

/// s without its leading and trailing bytes of code 32 or below.
std::string_view TrimControls(std::string_view s);

/// True for a byte of code 32 or below: space, LF, tab and the other control characters.
constexpr bool IsControlOrSpace(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

/// c with a-z made upper case.
constexpr char UpCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

} // namespace brv::engine

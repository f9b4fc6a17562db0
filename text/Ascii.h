#pragma once
// Byte-string helpers shared by every layer. Strings are bytes: only the ASCII letters a-z and
// A-Z fold their case, every other byte (UTF-8, GBK) compares and copies as it is. Two kinds of
// blank are kept apart: "controls" are all bytes of code 32 or below, as the product has always
// trimmed names and masks; "HTML spaces" are the five bytes a browser's parser skips.

#include <cstddef>
#include <string>
#include <string_view>

namespace brv::text {

/// True for a-z and A-Z.
constexpr bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/// c with A-Z made lower case.
constexpr char ToLowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

/// c with a-z made upper case.
constexpr char ToUpperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
}

/// A copy of s with A-Z made lower case.
inline std::string LowerAscii(std::string_view s)
{
    std::string result(s);
    for (char& c : result) {
        c = ToLowerAscii(c);
    }
    return result;
}

/// A copy of s with a-z made upper case.
inline std::string UpperAscii(std::string_view s)
{
    std::string result(s);
    for (char& c : result) {
        c = ToUpperAscii(c);
    }
    return result;
}

/// True when a and b are equal with ASCII letters folded.
constexpr bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (ToLowerAscii(a[k]) != ToLowerAscii(b[k])) {
            return false;
        }
    }
    return true;
}

/// True when s begins with prefix, ASCII letters folded.
constexpr bool StartsWithNoCase(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && EqualsNoCase(s.substr(0, prefix.size()), prefix);
}

/// True for the two quotes that may delimit an attribute value: '"' and '\''.
constexpr bool IsQuote(char c)
{
    return c == '"' || c == '\'';
}

/// True for a byte of code 32 or below: space, LF, tab and the other control characters.
constexpr bool IsControlOrSpace(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

/// True for the bytes an HTML parser takes as white space: space, tab, LF, FF, CR.
constexpr bool IsHtmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

/// s without its leading and trailing bytes of code 32 or below.
constexpr std::string_view TrimControls(std::string_view s)
{
    while (!s.empty() && IsControlOrSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsControlOrSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

/// s without its leading and trailing HTML spaces.
constexpr std::string_view TrimHtmlSpaces(std::string_view s)
{
    while (!s.empty() && IsHtmlSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsHtmlSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

/// True when s holds only bytes of code 32 or below (an empty s too).
constexpr bool IsOnlyControls(std::string_view s)
{
    return TrimControls(s).empty();
}

/// True when s holds only HTML spaces (an empty s too).
constexpr bool IsOnlyHtmlSpaces(std::string_view s)
{
    for (const char c : s) {
        if (!IsHtmlSpace(c)) {
            return false;
        }
    }
    return true;
}

/// True when matches is true for one item of a ';'-separated list, tried in order. Items are
/// given as written (untrimmed); an empty list and the empty pieces around a ';' are items too.
template <typename F> constexpr bool AnyListItem(std::string_view list, F&& matches)
{
    while (true) {
        const std::size_t semicolon = list.find(';');
        if (matches(list.substr(0, semicolon))) {
            return true;
        }
        if (semicolon == std::string_view::npos) {
            return false;
        }
        list.remove_prefix(semicolon + 1);
    }
}

} // namespace brv::text

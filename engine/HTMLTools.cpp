#include "engine/HTMLTools.h"

#include <algorithm>

namespace brv::engine {

namespace {

// Position of needle in haystack with ASCII letters folded; npos when absent.
std::size_t FindNoCase(std::string_view haystack, std::string_view needle)
{
    const auto equal = [](char a, char b) {
        return text::ToUpperAscii(a) == text::ToUpperAscii(b);
    };
    const auto it =
        std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), equal);
    if (it == haystack.end() && !needle.empty()) {
        return std::string_view::npos;
    }
    return static_cast<std::size_t>(it - haystack.begin());
}

} // namespace

std::string GetAttrValue(std::string_view tag, std::string_view name)
{
    std::string key(name);
    key += '=';
    // The first occurrence counts, even inside another attribute's value.
    const std::size_t at = FindNoCase(tag, key);
    if (at == std::string_view::npos) {
        return {};
    }
    std::string_view rest = tag.substr(at + key.size());
    char endMark = ' ';
    if (!rest.empty() && text::IsQuote(rest.front())) {
        endMark = rest.front();
        rest.remove_prefix(1);
    }
    // Without its end mark the value runs to the end of the tag.
    return std::string(rest.substr(0, rest.find(endMark)));
}

} // namespace brv::engine

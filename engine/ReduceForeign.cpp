#include "engine/ReduceForeign.h"

#include <array>

#include "engine/ReduceScan.h"

namespace brv::engine {

namespace {

bool In(std::string_view name, const auto& names)
{
    for (const std::string_view n : names) {
        if (text::EqualsNoCase(name, n)) {
            return true;
        }
    }
    return false;
}

// Start tags that end SVG or MathML content and are read as HTML again.
constexpr std::array<std::string_view, 44> BreakoutTags = {
    "b",      "big",  "blockquote", "body",  "br",   "center", "code",    "dd",   "div",
    "dl",     "dt",   "em",         "embed", "h1",   "h2",     "h3",      "h4",   "h5",
    "h6",     "head", "hr",         "i",     "img",  "li",     "listing", "menu", "meta",
    "nobr",   "ol",   "p",          "pre",   "ruby", "s",      "small",   "span", "strong",
    "strike", "sub",  "sup",        "table", "tt",   "u",      "ul",      "var"};

// Elements of SVG and MathML whose contents are HTML.
constexpr std::array<std::string_view, 9> IntegrationPoints = {
    "foreignobject", "desc", "title", "mi", "mo", "mn", "ms", "mtext", "annotation-xml"};

// A start tag that ends foreign content: one of the list, or FONT with a size, face or color.
bool Breaks(std::string_view name, std::string_view tag)
{
    if (In(name, BreakoutTags)) {
        return true;
    }
    if (!text::EqualsNoCase(name, "font")) {
        return false;
    }
    for (const TAttribute& a : ParseAttributes(tag)) {
        if (text::EqualsNoCase(a.Name, "color") || text::EqualsNoCase(a.Name, "face") ||
            text::EqualsNoCase(a.Name, "size")) {
            return true;
        }
    }
    return false;
}

} // namespace

// Gives true when the start tag's element is foreign.
bool TNamespaces::Start(std::string_view name, bool selfClosing, std::string_view tag)
{
    if (!InForeign()) {
        if (text::EqualsNoCase(name, "svg") || text::EqualsNoCase(name, "math")) {
            if (!selfClosing) {
                FFrames.push_back({text::LowerAscii(name), true});
            }
            return true;
        }
        return false;
    }
    if (Breaks(name, tag)) {
        while (InForeign()) {
            FFrames.pop_back();
        }
        return false;
    }
    if (!selfClosing) {
        // The element is foreign; an integration point's contents are HTML.
        FFrames.push_back({text::LowerAscii(name), !In(name, IntegrationPoints)});
    }
    return true;
}

// Gives true when the end tag belongs to a foreign element.
bool TNamespaces::End(std::string_view name)
{
    if (!InForeign()) {
        if (!FFrames.empty() && text::EqualsNoCase(FFrames.back().Name, name)) {
            FFrames.pop_back(); // the end of an integration point
            return true;
        }
        return false;
    }
    if (text::EqualsNoCase(name, "p") || text::EqualsNoCase(name, "br")) {
        while (InForeign()) {
            FFrames.pop_back();
        }
        return false;
    }
    for (std::size_t k = FFrames.size(); k > 0; --k) {
        if (!FFrames[k - 1].Foreign) {
            break;
        }
        if (text::EqualsNoCase(FFrames[k - 1].Name, name)) {
            FFrames.resize(k - 1);
            break;
        }
    }
    return true;
}

} // namespace brv::engine

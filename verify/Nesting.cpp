/*
 * Measures how deeply a page's tags nest by scanning its text directly, without a parser. A stack
 * of open element names grows with each start tag and shrinks at end tags. Comments and the bodies
 * of raw-text elements are skipped, and void elements are never pushed. A start tag closes a
 * current element of the same name from the self-closing list. Cost sums, over each pushed start
 * tag, the number of elements already open around it, and Depth is the stack's largest size.
 */
#include "verify/Nesting.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "text/Ascii.h"

namespace brv::verify {

namespace {

// How far down the open elements an end tag looks for its start tag; a stray end tag costs no
// more than this.
constexpr std::size_t EndTagReach = 64;

// Start tags of these are never pushed, so they add nothing to Cost or Depth.
constexpr std::array<std::string_view, 16> VoidElements = {"area",
                                                           "base",
                                                           "basefont",
                                                           "br",
                                                           "col",
                                                           "embed",
                                                           "hr",
                                                           "img",
                                                           "input",
                                                           "keygen",
                                                           "link",
                                                           "meta",
                                                           "param",
                                                           "source",
                                                           "track",
                                                           "wbr"};

// Elements whose text runs to their own end tag, whatever it holds.
constexpr std::array<std::string_view, 9> RawTextElements = {
    "iframe", "noembed", "noframes", "plaintext", "script", "style", "textarea", "title", "xmp"};

// Elements that a start tag of their own name closes when one is the current element.
constexpr std::array<std::string_view, 8> SelfClosingRuns = {
    "dd", "dt", "li", "option", "p", "td", "th", "tr"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The tag name at page[pos], lower case; pos moves past it.
std::string ReadName(std::string_view page, std::size_t& pos)
{
    std::string name;
    // The name stops at '>', at '/', or at any byte at or below a space, so "<br/>" gives "br".
    // Bytes above 127 stay in the name because of the unsigned cast.
    while (pos < page.size() && page[pos] != '>' && page[pos] != '/' &&
           static_cast<unsigned char>(page[pos]) > ' ') {
        const char c = page[pos++];
        name += text::ToLowerAscii(c);
    }
    return name;
}

// The position after the end tag of a raw-text element (or the page's end).
std::size_t SkipRawText(std::string_view page, std::size_t pos, const std::string& name)
{
    // A "</" whose name only starts with the element's name, such as "</scripts" inside script,
    // does not end it, and the search goes on two bytes later.
    while ((pos = page.find("</", pos)) != std::string_view::npos) {
        std::size_t at = pos + 2;
        if (ReadName(page, at) == name) {
            return at;
        }
        pos += 2;
    }
    return page.size();
}

} // namespace

TNesting MeasureNesting(std::string_view page)
{
    TNesting nesting;
    std::vector<std::string> open;
    std::size_t pos = 0;
    // Requiring pos + 1 < page.size() keeps page[pos + 1] in range.
    while ((pos = page.find('<', pos)) != std::string_view::npos && pos + 1 < page.size()) {
        if (page.substr(pos, 4) == "<!--") {
            const std::size_t close = page.find("-->", pos + 4);
            pos = close == std::string_view::npos ? page.size() : close + 3;
            continue;
        }
        const bool end = page[pos + 1] == '/';
        std::size_t at = pos + (end ? 2 : 1);
        // A '<' that is not followed by a letter, as in "a < b" or "</ ", is taken as text, and
        // the scan moves on by one byte.
        if (at >= page.size() || !text::IsAsciiLetter(page[at])) {
            ++pos;
            continue;
        }
        const std::string name = ReadName(page, at);
        const std::size_t close = page.find('>', at);
        pos = close == std::string_view::npos ? page.size() : close + 1;
        if (end) {
            // Only the top EndTagReach names are searched. An end tag that matches none of them
            // leaves the stack as it was.
            const std::size_t reach = std::min(open.size(), EndTagReach);
            const auto first = open.end() - static_cast<std::ptrdiff_t>(reach);
            const auto match = std::find(
                std::make_reverse_iterator(open.end()), std::make_reverse_iterator(first), name);
            if (match != std::make_reverse_iterator(first)) {
                // The match and every element above it close: with [html, body, div, b] open,
                // "</div>" leaves [html, body].
                open.erase(std::prev(match.base()), open.end());
            }
            continue;
        }
        if (Contains(VoidElements, name)) {
            continue;
        }
        // For example, "<li>a<li>b" pops the first li, so the two items stay siblings instead of
        // nesting.
        if (!open.empty() && open.back() == name && Contains(SelfClosingRuns, name)) {
            open.pop_back();
        }
        // With [html, body] open, a new div adds 2 to Cost.
        nesting.Cost += open.size();
        open.push_back(name);
        nesting.Depth = std::max(nesting.Depth, open.size());
        // The raw text's body is never scanned for tags. The element counts toward Cost and Depth,
        // then is popped once pos moves past its end-tag name.
        if (Contains(RawTextElements, name)) {
            pos = SkipRawText(page, pos, name);
            open.pop_back();
        }
    }
    return nesting;
}

} // namespace brv::verify

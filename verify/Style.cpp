#include "verify/Style.h"

#include <algorithm>

namespace brv::verify {

namespace {

bool IsCssSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Punctuation after which white space separates nothing. A colon is one (a declaration's value
// may follow it directly) but only after: "a :hover" and "a:hover" select different elements.
// So is a line break kept in the text, which already separates what comes after it.
bool NoSpaceAfter(char c)
{
    switch (c) {
    case '{':
    case '}':
    case ';':
    case ',':
    case '>':
    case '(':
    case ':':
    case '\n':
        return true;
    default:
        return false;
    }
}

// Punctuation before which white space separates nothing.
bool NoSpaceBefore(char c)
{
    switch (c) {
    case '{':
    case '}':
    case ';':
    case ',':
    case '>':
    case ')':
        return true;
    default:
        return false;
    }
}

// The length of the line break at css[i]: CR LF is one, as are LF, CR and FF alone; 0 when none.
std::size_t LineBreakAt(std::string_view css, std::size_t i)
{
    if (i >= css.size()) {
        return 0;
    }
    if (css[i] == '\r') {
        return i + 1 < css.size() && css[i + 1] == '\n' ? 2 : 1;
    }
    return css[i] == '\n' || css[i] == '\f' ? 1 : 0;
}

// Copies an escape that starts at css[i] ('\'): a hex escape takes up to six digits and the
// white space that ends it, any other escape the byte after the backslash. A backslash before a
// line break escapes nothing: it stays, and the line break as one LF. Gives the index after it.
std::size_t CopyEscape(std::string_view css, std::size_t i, std::string& out)
{
    out += css[i++];
    if (i >= css.size()) {
        return i;
    }
    if (const std::size_t lineBreak = LineBreakAt(css, i); lineBreak > 0) {
        out += '\n';
        return i + lineBreak;
    }
    if (!IsHexDigit(css[i])) {
        out += css[i];
        return i + 1;
    }
    for (int k = 0; k < 6 && i < css.size() && IsHexDigit(css[i]); ++k) {
        out += css[i++];
    }
    if (i < css.size() && IsCssSpace(css[i])) {
        out += ' ';
        i += std::max<std::size_t>(LineBreakAt(css, i), 1);
    }
    return i;
}

// Copies a string that opens at css[i]; it ends at its own quote, or unclosed at a line break
// or the end. A backslash before a line break continues the string and adds nothing to it; a
// line break that ends it is written as one LF, which no space or joined text reads the same
// as. Gives the index after it.
std::size_t CopyString(std::string_view css, std::size_t i, std::string& out)
{
    const char quote = css[i];
    out += css[i++];
    while (i < css.size()) {
        const char c = css[i];
        if (c == '\\') {
            const std::size_t lineBreak = LineBreakAt(css, i + 1);
            i = lineBreak > 0 ? i + 1 + lineBreak : CopyEscape(css, i, out);
            continue;
        }
        if (const std::size_t lineBreak = LineBreakAt(css, i); lineBreak > 0) {
            out += '\n';
            return i + lineBreak;
        }
        out += c;
        ++i;
        if (c == quote) {
            break;
        }
    }
    return i;
}

// A semicolon that only ends the last declaration of a block ends nothing that the block's end
// does not; one written as an escape is a character of a name.
void DropLastSemicolons(std::string& out)
{
    while (!out.empty() && out.back() == ';' && (out.size() < 2 || out[out.size() - 2] != '\\')) {
        out.pop_back();
    }
}

} // namespace

std::string NormalizeStyle(std::string_view css)
{
    std::string out;
    out.reserve(css.size());
    bool space = false; // white space, a comment or a marker seen since the last token byte
    std::size_t i = 0;
    while (i < css.size()) {
        const char c = css[i];
        if (IsCssSpace(c)) {
            space = true;
            ++i;
            continue;
        }
        if (css.substr(i).starts_with("/*")) {
            const std::size_t close = css.find("*/", i + 2);
            i = close == std::string_view::npos ? css.size() : close + 2;
            space = true;
            continue;
        }
        if (css.substr(i).starts_with("<!--") || css.substr(i).starts_with("-->")) {
            i += css[i] == '<' ? 4 : 3;
            space = true;
            continue;
        }
        if (space && !out.empty() && !NoSpaceAfter(out.back()) && !NoSpaceBefore(c)) {
            out += ' ';
        }
        space = false;
        if (c == '}') {
            DropLastSemicolons(out);
        }
        if (c == '\\') {
            i = CopyEscape(css, i, out);
        } else if (c == '"' || c == '\'') {
            i = CopyString(css, i, out);
        } else {
            out += c;
            ++i;
        }
    }
    DropLastSemicolons(out);
    return out;
}

} // namespace brv::verify

/*
 * Finds a page's character encoding and converts the page to UTF-8 with iconv. PageEncoding
 * decides in this order: a leading three-byte signature means UTF-8; otherwise a charset declared
 * by a META tag in the first 1024 bytes, mapped through EncodingForLabel, is used. If neither
 * applies, the page is UTF-8 when its bytes pass the lead and continuation check, and WINDOWS-1252
 * otherwise. The prescan skips comments and reads META attributes with a small tokenizer that
 * handles quoted and unquoted values. ToUtf8 then converts through a 4096-byte buffer, writing a
 * replacement character for each byte iconv rejects and resetting the converter before going on.
 */
#include "verify/Encoding.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <iconv.h>
#include <utility>

#include "text/Ascii.h"

namespace brv::verify {

namespace {

// A browser looks for the declaration only this far into the page.
constexpr std::size_t PrescanBytes = 1024;

// A lead byte sets the number of continuation bytes: C2-DF takes one, E0-EF two, F0-F4 three. Lead
// bytes 80-C1 and F5-FF fail at once.
bool IsValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t more = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
        } else {
            return false;
        }
        // This catches a sequence cut off at the end. At i = 4 in a 6-byte string, a lead needing
        // 2 more bytes needs bytes 5 and 6, and 4 + 2 >= 6 fails.
        if (i + more >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= more; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += more + 1;
    }
    return true;
}

// One attribute of a tag: its name in lower case and its value as written.
struct TAttribute
{
    std::string Name;
    std::string_view Value;
};

// Reads the next attribute at pos; an empty name when the tag ends there.
TAttribute NextAttribute(std::string_view s, std::size_t& pos)
{
    // Slashes are skipped like white space, so the "/" of a self-closing tag does not start a
    // name.
    while (pos < s.size() && (text::IsHtmlSpace(s[pos]) || s[pos] == '/')) {
        ++pos;
    }
    TAttribute attribute;
    const std::size_t nameStart = pos;
    // The name stops at white space, '=' or '>'. At '>' or at the end of the text the name is
    // empty, which tells the caller the tag is done.
    while (pos < s.size() && !text::IsHtmlSpace(s[pos]) && s[pos] != '=' && s[pos] != '>' &&
           (pos == nameStart || s[pos] != '/')) {
        ++pos;
    }
    attribute.Name = text::LowerAscii(s.substr(nameStart, pos - nameStart));
    while (pos < s.size() && text::IsHtmlSpace(s[pos])) {
        ++pos;
    }
    // Without '=', the attribute has no value; pos stays on the next character, so the following
    // call starts there.
    if (pos >= s.size() || s[pos] != '=') {
        return attribute;
    }
    ++pos;
    while (pos < s.size() && text::IsHtmlSpace(s[pos])) {
        ++pos;
    }
    if (pos < s.size() && text::IsQuote(s[pos])) {
        const char quote = s[pos];
        const std::size_t close = s.find(quote, pos + 1);
        // An unclosed quote runs the value to the end of the tag text, and pos is kept within the
        // text.
        const std::size_t end = close == std::string_view::npos ? s.size() : close;
        attribute.Value = s.substr(pos + 1, end - pos - 1);
        pos = std::min(end + 1, s.size());
        return attribute;
    }
    const std::size_t valueStart = pos;
    while (pos < s.size() && !text::IsHtmlSpace(s[pos]) && s[pos] != '>') {
        ++pos;
    }
    attribute.Value = s.substr(valueStart, pos - valueStart);
    return attribute;
}

// The label after "charset=" in a Content-Type value, or empty.
std::string_view CharsetInContent(std::string_view content)
{
    // The search runs on a lower-cased copy, and its positions are used in the original. For
    // example, "text/html; Charset = 'utf-8'" yields utf-8.
    const std::string lowered = text::LowerAscii(content);
    const std::size_t at = lowered.find("charset");
    if (at == std::string::npos) {
        return {};
    }
    // 7 is the length of "charset".
    std::size_t pos = at + 7;
    while (pos < content.size() && text::IsHtmlSpace(content[pos])) {
        ++pos;
    }
    if (pos >= content.size() || content[pos] != '=') {
        return {};
    }
    ++pos;
    while (pos < content.size() && text::IsHtmlSpace(content[pos])) {
        ++pos;
    }
    if (pos < content.size() && text::IsQuote(content[pos])) {
        ++pos;
    }
    const std::size_t start = pos;
    while (pos < content.size() && !text::IsHtmlSpace(content[pos]) && content[pos] != ';' &&
           !text::IsQuote(content[pos])) {
        ++pos;
    }
    return content.substr(start, pos - start);
}

// The label a META tag declares (the text after "<meta"), or empty.
std::string_view MetaCharset(std::string_view tag)
{
    std::size_t pos = 0;
    bool contentType = false;
    std::string_view content;
    while (true) {
        const TAttribute attribute = NextAttribute(tag, pos);
        if (attribute.Name.empty()) {
            break;
        }
        // A charset attribute answers at once, even if an http-equiv or content attribute follows.
        if (attribute.Name == "charset") {
            return text::TrimHtmlSpaces(attribute.Value);
        }
        if (attribute.Name == "http-equiv") {
            contentType = text::EqualsNoCase(text::TrimHtmlSpaces(attribute.Value), "content-type");
        } else if (attribute.Name == "content") {
            content = attribute.Value;
        }
    }
    // content counts only when an http-equiv of content-type was seen, in whichever order the two
    // attributes came.
    return contentType ? CharsetInContent(content) : std::string_view();
}

// The label the first META with one declares within the prescanned bytes, or empty.
std::string_view DeclaredLabel(std::string_view page)
{
    const std::string_view head = page.substr(0, PrescanBytes);
    std::size_t pos = 0;
    while ((pos = head.find('<', pos)) != std::string_view::npos) {
        const std::string_view rest = head.substr(pos);
        // Comments are skipped whole, so a META inside one is ignored; an unclosed comment within
        // the prescan ends the search with no label.
        if (rest.starts_with("<!--")) {
            const std::size_t close = head.find("-->", pos + 4);
            if (close == std::string_view::npos) {
                return {};
            }
            pos = close + 3;
            continue;
        }
        // Requiring white space or '/' after "<meta" keeps longer tag names that begin with "meta"
        // out.
        if (text::StartsWithNoCase(rest, "<meta") && rest.size() > 5 &&
            (text::IsHtmlSpace(rest[5]) || rest[5] == '/')) {
            const std::string_view tag = rest.substr(5, rest.find('>') - 5);
            const std::string_view label = MetaCharset(tag);
            // A META whose label is unknown is passed over, and the scan goes on looking for a
            // later one.
            if (!label.empty() && !EncodingForLabel(label).empty()) {
                return label;
            }
        }
        // Any other tag is skipped to its '>'; a tag cut off by the prescan limit ends the search.
        const std::size_t close = head.find('>', pos + 1);
        if (close == std::string_view::npos) {
            return {};
        }
        pos = close + 1;
    }
    return {};
}

} // namespace

// Returns the name to pass to iconv for a label, or empty when neither the table nor iconv knows
// the label.
std::string EncodingForLabel(std::string_view label)
{
    // Browsers read these labels as the larger encoding that contains the named one.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 30> Aliases = {{
        {"utf-8", "UTF-8"},
        {"utf8", "UTF-8"},
        {"unicode-1-1-utf-8", "UTF-8"},
        {"utf-16", "UTF-8"},
        {"utf-16le", "UTF-8"},
        {"utf-16be", "UTF-8"},
        {"us-ascii", "WINDOWS-1252"},
        {"ascii", "WINDOWS-1252"},
        {"iso-8859-1", "WINDOWS-1252"},
        {"iso8859-1", "WINDOWS-1252"},
        {"latin1", "WINDOWS-1252"},
        {"l1", "WINDOWS-1252"},
        {"windows-1252", "WINDOWS-1252"},
        {"cp1252", "WINDOWS-1252"},
        {"x-user-defined", "WINDOWS-1252"},
        {"gbk", "GB18030"},
        {"gb2312", "GB18030"},
        {"gb_2312-80", "GB18030"},
        {"x-gbk", "GB18030"},
        {"gb18030", "GB18030"},
        {"euc-kr", "CP949"},
        {"ks_c_5601-1987", "CP949"},
        {"windows-949", "CP949"},
        {"shift_jis", "CP932"},
        {"sjis", "CP932"},
        {"x-sjis", "CP932"},
        {"windows-31j", "CP932"},
        {"big5", "BIG5-HKSCS"},
        {"big5-hkscs", "BIG5-HKSCS"},
        {"euc-jp", "EUC-JP"},
    }};
    // Labels match after trimming and lower-casing, so " Latin1 " becomes "latin1" and maps to
    // WINDOWS-1252.
    const std::string lowered = text::LowerAscii(text::TrimHtmlSpaces(label));
    if (lowered.empty()) {
        return {};
    }
    for (const auto& [alias, name] : Aliases) {
        if (alias == lowered) {
            return std::string(name);
        }
    }
    // Any other label iconv knows (koi8-r, iso-8859-2, windows-1251) is taken as it is.
    const iconv_t probe = iconv_open("UTF-8", lowered.c_str());
    // iconv_open returns (iconv_t)-1 when it cannot convert from that encoding, which makes the
    // label unknown.
    if (probe == reinterpret_cast<iconv_t>(-1)) {
        return {};
    }
    iconv_close(probe);
    // The lower-cased label itself is the name, and ToUtf8 later passes it to iconv_open again.
    return lowered;
}

std::string PageEncoding(std::string_view page)
{
    if (page.starts_with("\xEF\xBB\xBF")) {
        return "UTF-8";
    }
    // A declared label wins over the UTF-8 check. DeclaredLabel returns only labels that
    // EncodingForLabel accepts, so the result here is not empty.
    const std::string_view label = DeclaredLabel(page);
    if (!label.empty()) {
        return EncodingForLabel(label);
    }
    // Pure ASCII passes the check, so it comes out as UTF-8.
    return IsValidUtf8(page) ? "UTF-8" : "WINDOWS-1252";
}

std::string ToUtf8(std::string_view page, const std::string& encoding)
{
    if (encoding == "UTF-8") {
        // The same three leading bytes PageEncoding looks for are dropped here.
        return std::string(page.starts_with("\xEF\xBB\xBF") ? page.substr(3) : page);
    }
    const iconv_t converter = iconv_open("UTF-8", encoding.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        // If no converter can be opened, the bytes are returned unconverted.
        return std::string(page);
    }
    std::string result;
    result.reserve(page.size() * 2);
    std::array<char, 4096> chunk{};
    // iconv takes a non-const input pointer but does not write through it.
    char* in = const_cast<char*>(page.data());
    std::size_t inLeft = page.size();
    while (inLeft > 0) {
        char* out = chunk.data();
        std::size_t outLeft = chunk.size();
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        // Whatever iconv wrote before stopping is kept, whether it stopped because the buffer
        // filled or because of a bad byte.
        result.append(chunk.data(), chunk.size() - outLeft);
        // E2BIG only means the buffer filled, and the loop continues with a fresh buffer from
        // where the input stopped. Any other error skips exactly one input byte.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            result += "\xEF\xBF\xBD"; // a byte of no character, or a cut one at the end
            ++in;
            --inLeft;
            // Calling iconv with null pointers returns the converter to its initial state, so a
            // stateful encoding starts afresh after the skipped byte.
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(converter);
    return result;
}

} // namespace brv::verify

/*
 * Cuts a page into tokens in one pass. Run finds each '<' and Markup decides from the byte after
 * it whether a tag, comment, DOCTYPE or CDATA section starts there. Emit first flushes the text
 * since the last markup as a Text token, so the tokens cover the page without gaps or overlap. Tag
 * reads the name and attributes through ScanAttributes, lets TNamespaces follow SVG and MathML,
 * and counts open PRE and LISTING elements. For a raw-text element it emits the contents as one
 * token, ending where RawTextEnd says.
 */
#include "engine/ReduceScan.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/ReduceForeign.h"

namespace brv::engine {

namespace {

bool StartsWithFolded(std::string_view s, std::size_t pos, std::string_view prefix)
{
    // The pos <= s.size() test keeps substr from throwing; pos equal to the size gives an empty
    // view, which matches only an empty prefix.
    return pos <= s.size() && text::StartsWithNoCase(s.substr(pos), prefix);
}

std::size_t SkipSpaces(std::string_view s, std::size_t pos)
{
    while (pos < s.size() && text::IsHtmlSpace(s[pos])) {
        ++pos;
    }
    return pos;
}

bool In(std::string_view name, std::span<const std::string_view> names)
{
    for (const std::string_view n : names) {
        if (text::EqualsNoCase(name, n)) {
            return true;
        }
    }
    return false;
}

// Elements whose contents a parser reads as text up to their own end tag.
constexpr std::array<std::string_view, 10> RawTextElements = {"script",
                                                              "style",
                                                              "textarea",
                                                              "title",
                                                              "xmp",
                                                              "iframe",
                                                              "noembed",
                                                              "noframes",
                                                              "noscript",
                                                              "plaintext"};

// Reads a tag's attributes from pos, just after its name; gives the index after its '>', or npos
// when the page ends first. With attrs, collects them, placed from tagBegin.
std::size_t ScanAttributes(std::string_view s,
                           std::size_t pos,
                           std::size_t tagBegin,
                           std::vector<TAttribute>* attrs,
                           bool& selfClosing)
{
    const std::size_t n = s.size();
    selfClosing = false;
    while (true) {
        pos = SkipSpaces(s, pos);
        if (pos >= n) {
            return std::string_view::npos;
        }
        if (s[pos] == '>') {
            return pos + 1;
        }
        // A '/' not followed by '>' is skipped like a space, so "<x a/b>" reads as two attributes,
        // a and b.
        if (s[pos] == '/') {
            ++pos;
            if (pos < n && s[pos] == '>') {
                selfClosing = true;
                return pos + 1;
            }
            continue;
        }
        TAttribute a;
        const std::size_t begin = pos++; // the first byte belongs to the name, even an '='
        // Because the first byte is taken before this loop, "==x" reads as the name "=" with the
        // value "x".
        while (pos < n && !text::IsHtmlSpace(s[pos]) && s[pos] != '/' && s[pos] != '>' &&
               s[pos] != '=') {
            ++pos;
        }
        a.Name = s.substr(begin, pos - begin);
        a.Begin = begin - tagBegin;
        a.NameEnd = pos - tagBegin;
        a.End = a.NameEnd;
        std::size_t next = SkipSpaces(s, pos);
        // Spaces may stand around the '=', so "a = 1" still has a value, and End then covers the
        // name through the value.
        if (next < n && s[next] == '=') {
            a.HasValue = true;
            next = SkipSpaces(s, next + 1);
            if (next >= n) {
                return std::string_view::npos;
            }
            const char q = s[next];
            if (text::IsQuote(q)) {
                // A quoted value runs to the matching quote, across '>' and line breaks. An
                // unclosed quote gives npos, so the rest of the page becomes one tag.
                const std::size_t close = s.find(q, next + 1);
                if (close == std::string_view::npos) {
                    return std::string_view::npos;
                }
                a.Quote = q;
                a.Value = s.substr(next + 1, close - next - 1);
                pos = close + 1;
            } else {
                std::size_t v = next;
                // A bare value ends only at white space or '>', so "a=b/>" gives the value "b/"
                // and leaves selfClosing false.
                while (v < n && !text::IsHtmlSpace(s[v]) && s[v] != '>') {
                    ++v;
                }
                a.Value = s.substr(next, v - next);
                pos = v;
            }
            a.End = pos - tagBegin;
        }
        if (attrs != nullptr) {
            attrs->push_back(a);
        }
    }
}

// The end of the comment that opens at lt with "<!--".
std::size_t CommentEnd(std::string_view s, std::size_t lt)
{
    // j is just after "<!--"; "<!-->" and "<!--->" close at once as empty comments.
    const std::size_t j = lt + 4;
    if (j < s.size() && s[j] == '>') {
        return j + 1; // "<!-->"
    }
    if (j + 1 < s.size() && s[j] == '-' && s[j + 1] == '>') {
        return j + 2; // "<!--->"
    }
    const std::size_t close = s.find("-->", j);
    const std::size_t bang = s.find("--!>", j);
    if (close == std::string_view::npos && bang == std::string_view::npos) {
        return s.size();
    }
    // Either "-->" or "--!>" closes the comment, whichever comes first; npos is the largest
    // size_t, so the compare also works when only one of them was found.
    return close <= bang ? close + 3 : bang + 4;
}

// True when s holds "</name" at pos, followed by white space, '/' or '>'.
bool EndTagAt(std::string_view s, std::size_t pos, std::string_view name)
{
    // Requiring after < s.size() means a "</script" cut off by the page's end is not taken as an
    // end tag.
    const std::size_t after = pos + 2 + name.size();
    return s.compare(pos, 2, "</") == 0 && StartsWithFolded(s, pos + 2, name) && after < s.size() &&
           (text::IsHtmlSpace(s[after]) || s[after] == '/' || s[after] == '>');
}

// True when s holds "<script" at pos followed by white space, '/' or '>'.
bool ScriptStartAt(std::string_view s, std::size_t pos)
{
    const std::size_t after = pos + 7;
    return s[pos] == '<' && StartsWithFolded(s, pos + 1, "script") && after < s.size() &&
           (text::IsHtmlSpace(s[after]) || s[after] == '/' || s[after] == '>');
}

// Where a script's text ends: a "<!--" in it hides a "<script" whose "</script>" then does not
// end it, as browsers read it.
std::size_t ScriptEnd(std::string_view s, std::size_t from)
{
    enum class TState
    {
        Data,
        Escaped,
        DoubleEscaped
    };
    TState state = TState::Data;
    // dashes counts the '-' bytes in a row, so "-->" returns to Data. It starts at 2 after "<!--",
    // so "<!-->" closes at once.
    int dashes = 0;
    for (std::size_t j = from; j < s.size(); ++j) {
        const char c = s[j];
        if (state == TState::Data) {
            if (c == '<' && s.compare(j, 4, "<!--") == 0) {
                state = TState::Escaped;
                dashes = 2;
                j += 3;
            } else if (c == '<' && EndTagAt(s, j, "script")) {
                return j;
            }
            continue;
        }
        if (c == '-') {
            ++dashes;
            continue;
        }
        if (c == '>' && dashes >= 2) {
            state = TState::Data;
            dashes = 0;
            continue;
        }
        dashes = 0;
        if (c != '<') {
            continue;
        }
        // Example "<!--<script>x</script>y</script>": the first "</script" only leaves
        // DoubleEscaped for Escaped, so the text ends at the second.
        if (state == TState::Escaped) {
            if (EndTagAt(s, j, "script")) {
                return j;
            }
            if (ScriptStartAt(s, j)) {
                state = TState::DoubleEscaped;
                j += 6;
            }
        } else if (EndTagAt(s, j, "script")) {
            state = TState::Escaped;
            j += 7;
        }
    }
    return s.size();
}

// Where the text of a raw-text element that starts at from ends.
std::size_t RawTextEnd(std::string_view s, std::size_t from, std::string_view name)
{
    // PLAINTEXT never ends; its contents run to the page's end.
    if (text::EqualsNoCase(name, "plaintext")) {
        return s.size();
    }
    if (text::EqualsNoCase(name, "script")) {
        return ScriptEnd(s, from);
    }
    // For "<title>a</titles></title>" the first "</" fails the check on the byte after the name,
    // so the text ends at the second.
    for (std::size_t j = s.find("</", from); j != std::string_view::npos; j = s.find("</", j + 1)) {
        if (EndTagAt(s, j, name)) {
            return j;
        }
    }
    return s.size();
}

TToken MakeToken(TTokenKind kind, std::string_view raw, std::string_view name = {})
{
    TToken t;
    t.Raw = raw;
    t.Name = name;
    t.Kind = kind;
    return t;
}

class TTokenizer
{
public:
    explicit TTokenizer(std::string_view s)
        : FS(s)
    {}

    std::vector<TToken> Run()
    {
        // Each '<' starts at most a tag, the raw text after it and the text after that: one
        // reservation, so that no token is moved while the list grows.
        FTokens.reserve(2 * static_cast<std::size_t>(std::count(FS.begin(), FS.end(), '<')) + 1);
        std::size_t pos = 0;
        std::size_t textBegin = 0;
        while (pos < FS.size()) {
            const std::size_t lt = FS.find('<', pos);
            if (lt == std::string_view::npos) {
                break;
            }
            const std::size_t end = Markup(lt, textBegin);
            // When the '<' is text, only pos moves on; textBegin stays, so the '<' joins the text
            // token that follows.
            pos = end == lt ? lt + 1 : end;
            if (end != lt) {
                textBegin = end;
            }
        }
        // Emits the text after the last markup, or the whole page when it holds no markup.
        Text(textBegin, FS.size());
        return std::move(FTokens);
    }

private:
    // Reads the markup at lt; gives its end, or lt when the '<' is text.
    std::size_t Markup(std::size_t lt, std::size_t textBegin)
    {
        const std::size_t n = FS.size();
        // A '<' as the last byte is text, and so is "</" at the end.
        if (lt + 1 >= n) {
            return lt;
        }
        const char c = FS[lt + 1];
        if (text::IsAsciiLetter(c)) {
            return Tag(lt, textBegin, false);
        }
        if (c == '/') {
            if (lt + 2 >= n) {
                return lt;
            }
            if (text::IsAsciiLetter(FS[lt + 2])) {
                return Tag(lt, textBegin, true);
            }
            if (FS[lt + 2] == '>') {
                return Emit(TTokenKind::Other, lt, lt + 3, textBegin);
            }
            // "</" followed by neither a letter nor '>' is read to the next '>' as a comment, and
            // so is "<?".
            return Emit(TTokenKind::Comment, lt, UntilGreater(lt), textBegin);
        }
        if (c == '?') {
            return Emit(TTokenKind::Comment, lt, UntilGreater(lt), textBegin);
        }
        // A '<' followed by a digit, a space or any other byte is text.
        if (c != '!') {
            return lt;
        }
        if (FS.compare(lt, 4, "<!--") == 0) {
            return Emit(TTokenKind::Comment, lt, CommentEnd(FS, lt), textBegin);
        }
        if (StartsWithFolded(FS, lt, "<!doctype")) {
            return Emit(TTokenKind::DocType, lt, UntilGreater(lt), textBegin);
        }
        // CDATA counts only in foreign content; in HTML, "<![CDATA[" falls through to a comment
        // that ends at the first '>'. An unclosed section runs to the page's end.
        if (FNamespaces.InForeign() && FS.compare(lt, 9, "<![CDATA[") == 0) {
            const std::size_t close = FS.find("]]>", lt + 9);
            return Emit(
                TTokenKind::Other, lt, close == std::string_view::npos ? n : close + 3, textBegin);
        }
        return Emit(TTokenKind::Comment, lt, UntilGreater(lt), textBegin);
    }

    std::size_t Tag(std::size_t lt, std::size_t textBegin, bool endTag)
    {
        std::size_t p = lt + (endTag ? 2 : 1);
        const std::size_t nameBegin = p;
        // The name ends only at white space, '/' or '>', so "<a=b>" has the name "a=b".
        while (p < FS.size() && !text::IsHtmlSpace(FS[p]) && FS[p] != '/' && FS[p] != '>') {
            ++p;
        }
        const std::string_view name = FS.substr(nameBegin, p - nameBegin);
        bool selfClosing = false;
        const std::size_t end = ScanAttributes(FS, p, lt, nullptr, selfClosing);
        if (end == std::string_view::npos) {
            // The namespaces and the PRE depth are left as they were for a tag that the page cuts
            // off.
            return Emit(TTokenKind::Other, lt, FS.size(), textBegin); // a parser drops it
        }
        const std::string_view raw = FS.substr(lt, end - lt);
        // The tag's text goes to Start so that a FONT tag's attributes can be checked.
        const bool foreign =
            endTag ? FNamespaces.End(name) : FNamespaces.Start(name, selfClosing, raw);
        const bool pre =
            !foreign && (text::EqualsNoCase(name, "pre") || text::EqualsNoCase(name, "listing"));
        // The depth drops before Emit, so the closing tag itself is outside. The > 0 test keeps a
        // stray "</pre>" from making the depth negative.
        if (pre && endTag && FPreDepth > 0) {
            --FPreDepth;
        }
        Emit(endTag ? TTokenKind::EndTag : TTokenKind::StartTag, lt, end, textBegin);
        if (pre && !endTag) {
            ++FPreDepth; // the opening tag itself is outside
        }
        FTokens.back().Name = name;
        // InAny also marks HTML tags inside an integration point, whose Foreign would otherwise be
        // false.
        FTokens.back().Foreign = foreign || FNamespaces.InAny();
        FTokens.back().SelfClosing = selfClosing;
        // Raw text follows only an HTML start tag of the list; a self-closing slash does not stop
        // it, so "<script/>" still opens raw text.
        if (endTag || foreign || !In(name, RawTextElements)) {
            return end;
        }
        const std::size_t rawEnd = RawTextEnd(FS, end, name);
        // Empty contents give no token. Returning rawEnd lets Run read the closing tag next as
        // ordinary markup.
        if (rawEnd > end) {
            FTokens.push_back(MakeToken(TTokenKind::RawText, FS.substr(end, rawEnd - end), name));
            FTokens.back().Foreign = FNamespaces.InAny();
            FTokens.back().InPre = FPreDepth > 0;
        }
        return rawEnd;
    }

    // The index after the next '>' from pos, or the page's end.
    std::size_t UntilGreater(std::size_t pos) const
    {
        const std::size_t gt = FS.find('>', pos);
        return gt == std::string_view::npos ? FS.size() : gt + 1;
    }

    std::size_t Emit(TTokenKind kind, std::size_t begin, std::size_t end, std::size_t textBegin)
    {
        // Pending text is flushed before the markup token, which keeps the tokens in page order.
        Text(textBegin, begin);
        FTokens.push_back(MakeToken(kind, FS.substr(begin, end - begin)));
        // The flags are read after Tag updated the namespaces, so "<svg>" itself is marked
        // foreign.
        FTokens.back().Foreign = FNamespaces.InAny();
        FTokens.back().InPre = FPreDepth > 0;
        return end;
    }

    void Text(std::size_t begin, std::size_t end)
    {
        if (end > begin) {
            FTokens.push_back(MakeToken(TTokenKind::Text, FS.substr(begin, end - begin)));
            FTokens.back().Foreign = FNamespaces.InAny();
            FTokens.back().InPre = FPreDepth > 0;
        }
    }

    std::string_view FS;
    std::vector<TToken> FTokens;
    TNamespaces FNamespaces;
    int FPreDepth = 0;
};

} // namespace

std::vector<TToken> Tokenize(std::string_view html)
{
    return TTokenizer(html).Run();
}

std::string JoinTokens(const std::vector<TToken>& tokens)
{
    // The first pass sums the sizes so that the result is allocated once.
    std::size_t size = 0;
    for (const TToken& t : tokens) {
        size += t.Current().size();
    }
    std::string result;
    result.reserve(size);
    for (const TToken& t : tokens) {
        result += t.Current();
    }
    return result;
}

std::vector<TAttribute> ParseAttributes(std::string_view tag)
{
    std::vector<TAttribute> attrs;
    // This skips the '<' or "</" and the name; tagBegin 0 counts positions from the tag's '<'. The
    // end and selfClosing are not used, and a tag without '>' still gives the attributes read
    // before its end.
    std::size_t p = tag.starts_with("</") ? 2 : 1;
    while (p < tag.size() && !text::IsHtmlSpace(tag[p]) && tag[p] != '/' && tag[p] != '>') {
        ++p;
    }
    bool selfClosing = false;
    ScanAttributes(tag, p, 0, &attrs, selfClosing);
    return attrs;
}

} // namespace brv::engine

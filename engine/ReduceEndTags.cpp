// Optional end tags: an end tag goes where the parser ends its element anyway, because of the
// start tag that follows it or because its parent ends right after it. The open elements are
// followed as a parser keeps them, closely enough that an end tag is only dropped when it closes
// the element opened last; anything unusual keeps the tag.

#include <array>
#include <span>
#include <unordered_map>

#include "engine/Reduce.h"

namespace brv::engine {

namespace {

using TNames = std::span<const std::string_view>;

bool In(std::string_view name, TNames names)
{
    for (const std::string_view n : names) {
        if (name == n) {
            return true;
        }
    }
    return false;
}

constexpr std::array<std::string_view, 19> VoidElements = {"area",
                                                           "base",
                                                           "basefont",
                                                           "bgsound",
                                                           "br",
                                                           "col",
                                                           "embed",
                                                           "frame",
                                                           "hr",
                                                           "image",
                                                           "img",
                                                           "input",
                                                           "keygen",
                                                           "link",
                                                           "meta",
                                                           "param",
                                                           "source",
                                                           "track",
                                                           "wbr"};

constexpr std::array<std::string_view, 83> SpecialElements = {
    "address",    "applet",   "area",   "article", "aside",     "base",     "basefont", "bgsound",
    "blockquote", "body",     "br",     "button",  "caption",   "center",   "col",      "colgroup",
    "dd",         "details",  "dir",    "div",     "dl",        "dt",       "embed",    "fieldset",
    "figcaption", "figure",   "footer", "form",    "frame",     "frameset", "h1",       "h2",
    "h3",         "h4",       "h5",     "h6",      "head",      "header",   "hgroup",   "hr",
    "html",       "iframe",   "img",    "input",   "keygen",    "li",       "link",     "listing",
    "main",       "marquee",  "menu",   "meta",    "nav",       "noembed",  "noframes", "noscript",
    "object",     "ol",       "p",      "param",   "plaintext", "pre",      "script",   "search",
    "section",    "select",   "source", "style",   "summary",   "table",    "tbody",    "td",
    "template",   "textarea", "tfoot",  "th",      "thead",     "title",    "tr",       "track",
    "ul",         "wbr",      "xmp"};

// Start tags that close an open P (TABLE only outside quirks mode).
constexpr std::array<std::string_view, 38> ClosesP = {
    "address", "article", "aside",     "blockquote", "center", "details", "dialog",  "dir",
    "div",     "dl",      "fieldset",  "figcaption", "figure", "footer",  "header",  "hgroup",
    "main",    "menu",    "nav",       "ol",         "p",      "search",  "section", "summary",
    "ul",      "h1",      "h2",        "h3",         "h4",     "h5",      "h6",      "pre",
    "listing", "form",    "plaintext", "xmp",        "hr",     "li"};

constexpr std::array<std::string_view, 6> Headings = {"h1", "h2", "h3", "h4", "h5", "h6"};

constexpr std::array<std::string_view, 11> HeadContent = {"base",
                                                          "basefont",
                                                          "bgsound",
                                                          "link",
                                                          "meta",
                                                          "noframes",
                                                          "script",
                                                          "style",
                                                          "template",
                                                          "title",
                                                          "noscript"};

constexpr std::array<std::string_view, 10> ButtonScope = {
    "applet", "caption", "html", "table", "td", "th", "marquee", "object", "template", "button"};
constexpr std::array<std::string_view, 3> TableScope = {"html", "table", "template"};

// The start tags before which a P's end tag may go: those that end the paragraph in every
// parser in use (TABLE only outside quirks mode). DIALOG and SEARCH are left out: parsers older
// than them nest them in the paragraph.
constexpr std::array<std::string_view, 28> PFollowers = {
    "address",  "article",    "aside",  "blockquote", "details", "div",    "dl",
    "fieldset", "figcaption", "figure", "footer",     "form",    "h1",     "h2",
    "h3",       "h4",         "h5",     "h6",         "header",  "hgroup", "hr",
    "main",     "menu",       "nav",    "ol",         "p",       "pre",    "ul"};

// Parents whose end does not let a P's end tag go: their contents may be inline.
constexpr std::array<std::string_view, 7> PKeepingParents = {
    "a", "audio", "del", "ins", "map", "noscript", "video"};

// What the open-element model asks of a name, as bits: each list above is looked up once per
// name in one table instead of walked.
enum TNameFlag : unsigned
{
    Void = 1U << 0,
    Special = 1U << 1,
    ClosesPFlag = 1U << 2,
    Heading = 1U << 3,
    InHead = 1U << 4,
    ButtonScoped = 1U << 5,
    TableScoped = 1U << 6,
    PFollower = 1U << 7,
    PKeeping = 1U << 8,
};

unsigned FlagsOf(std::string_view lowerName)
{
    static const std::unordered_map<std::string_view, unsigned> Table = [] {
        std::unordered_map<std::string_view, unsigned> table;
        const std::pair<TNames, unsigned> lists[] = {
            {VoidElements, Void},
            {SpecialElements, Special},
            {ClosesP, ClosesPFlag},
            {Headings, Heading},
            {HeadContent, InHead},
            {ButtonScope, ButtonScoped},
            {TableScope, TableScoped},
            {PFollowers, PFollower},
            {PKeepingParents, PKeeping},
        };
        for (const auto& [names, flag] : lists) {
            for (const std::string_view name : names) {
                table[name] |= flag;
            }
        }
        return table;
    }();
    const auto found = Table.find(lowerName);
    return found == Table.end() ? 0U : found->second;
}

bool Is(std::string_view lowerName, unsigned flag)
{
    return (FlagsOf(lowerName) & flag) != 0;
}

// An end tag that may go before the start tags Followers, and with ParentEnd also when its
// parent ends right after it.
struct TOptionalEnd
{
    std::string_view Name;
    std::array<std::string_view, 2> Followers;
    bool ParentEnd;
};

constexpr std::array<TOptionalEnd, 10> OptionalEnds = {{
    {"li", {"li"}, true},
    {"dt", {"dt", "dd"}, false},
    {"dd", {"dd", "dt"}, true},
    {"option", {"option", "optgroup"}, true},
    {"tr", {"tr"}, true},
    {"td", {"td", "th"}, true},
    {"th", {"td", "th"}, true},
    {"thead", {"tbody", "tfoot"}, false},
    {"tbody", {"tbody", "tfoot"}, true},
    {"tfoot", {}, true},
}};

// The open elements, lower case, as a parser would hold them for well-formed markup.
class TOpenElements
{
public:
    explicit TOpenElements(TDocMode mode)
        : FMode(mode)
    {}

    std::string_view Top() const
    {
        return FStack.empty() ? std::string_view() : std::string_view(FStack.back());
    }
    std::string_view Parent() const
    {
        return FStack.size() < 2 ? std::string_view() : std::string_view(FStack[FStack.size() - 2]);
    }
    bool Has(std::string_view name) const
    {
        for (const std::string& e : FStack) {
            if (e == name) {
                return true;
            }
        }
        return false;
    }

    void Start(const std::string& name)
    {
        if ((name == "html" && Has("html")) || (name == "body" && Has("body")) ||
            (name == "head" && (Has("head") || Has("body")))) {
            return; // a second one adds its attributes to the first
        }
        if (Top() == "head" && !Is(name, InHead)) {
            FStack.pop_back();
        }
        CloseImplied(name);
        if (!Is(name, Void)) {
            FStack.push_back(name);
        }
    }

    void End(const std::string& name)
    {
        if (name == "body" || name == "html") {
            return; // the parser only moves on to what follows the body; nothing closes
        }
        if (Top() == name) {
            FStack.pop_back();
        } else if (name == "p") {
            PopIfInScope("p", ButtonScoped);
        } else {
            // Any other end tag closes its element unless a special element is in between.
            for (std::size_t k = FStack.size(); k > 0; --k) {
                if (FStack[k - 1] == name) {
                    FStack.resize(k - 1);
                    return;
                }
                if (Is(FStack[k - 1], Special)) {
                    return;
                }
            }
        }
    }

private:
    void CloseImplied(const std::string& name)
    {
        if ((name == "option" || name == "optgroup") && Top() == "option") {
            FStack.pop_back();
        }
        if (name == "optgroup" && Top() == "optgroup") {
            FStack.pop_back();
        }
        if (name == "li") {
            CloseListItem({"li"});
        } else if (name == "dd" || name == "dt") {
            CloseListItem({"dd", "dt"});
        }
        if (Is(name, ClosesPFlag) || name == "dd" || name == "dt" ||
            (name == "table" && FMode != TDocMode::Quirks)) {
            PopIfInScope("p", ButtonScoped);
        }
        if (Is(name, Heading) && Is(Top(), Heading)) {
            FStack.pop_back();
        }
        if (name == "td" || name == "th" || name == "tr" || name == "tbody" || name == "thead" ||
            name == "tfoot") {
            PopIfInScope("td", TableScoped) || PopIfInScope("th", TableScoped);
        }
        if (name == "tr" || name == "tbody" || name == "thead" || name == "tfoot") {
            PopIfInScope("tr", TableScoped);
        }
        if (name == "tbody" || name == "thead" || name == "tfoot") {
            PopIfInScope("tbody", TableScoped) || PopIfInScope("thead", TableScoped) ||
                PopIfInScope("tfoot", TableScoped);
        }
    }

    // A list item (or DD, DT) closes the open one unless a special element other than
    // ADDRESS, DIV and P is in between.
    void CloseListItem(std::array<std::string_view, 2> names)
    {
        for (std::size_t k = FStack.size(); k > 0; --k) {
            const std::string& e = FStack[k - 1];
            if (In(e, names)) {
                FStack.resize(k - 1);
                return;
            }
            if (Is(e, Special) && e != "address" && e != "div" && e != "p") {
                return;
            }
        }
    }

    bool PopIfInScope(std::string_view name, unsigned scope)
    {
        for (std::size_t k = FStack.size(); k > 0; --k) {
            if (FStack[k - 1] == name) {
                FStack.resize(k - 1);
                return true;
            }
            if (Is(FStack[k - 1], scope)) {
                return false;
            }
        }
        return false;
    }

    TDocMode FMode;
    std::vector<std::string> FStack;
};

bool IsEndOf(const TToken& t, std::string_view name)
{
    return t.Kind == TTokenKind::EndTag && !t.Foreign && text::EqualsNoCase(t.Name, name);
}

// The first token after k that is not white-space text, or nullptr at the page's end.
const TToken* NextSolid(const std::vector<TToken>& tokens, std::size_t k)
{
    for (std::size_t j = k + 1; j < tokens.size(); ++j) {
        if (tokens[j].Kind != TTokenKind::Text || !text::IsOnlyHtmlSpaces(tokens[j].Raw)) {
            return &tokens[j];
        }
    }
    return nullptr;
}

// True when the end tag at k, which closes the element opened last, may go.
bool Omittable(const std::vector<TToken>& tokens,
               std::size_t k,
               const TOpenElements& open,
               TDocMode mode)
{
    const std::string name = text::LowerAscii(tokens[k].Name);
    const TToken* next = k + 1 < tokens.size() ? &tokens[k + 1] : nullptr;
    if (name == "body" || name == "html") {
        // Once the body is open, what follows lands in it either way, except a comment right
        // after the tag.
        if (!open.Has("body") || open.Top() == "head") {
            return false;
        }
        const TToken* solid = NextSolid(tokens, k);
        return solid == nullptr || solid->Kind != TTokenKind::Comment;
    }
    if (open.Top() != name) {
        return false;
    }
    if (name == "head") {
        // White space or a comment would move from after the head into it.
        return next == nullptr ||
               (next->Kind != TTokenKind::Comment &&
                !(next->Kind == TTokenKind::Text && text::IsHtmlSpace(next->Raw[0])));
    }
    const bool followerStarts =
        next != nullptr && next->Kind == TTokenKind::StartTag && !next->Foreign;
    const bool parentEnds = next == nullptr || IsEndOf(*next, open.Parent());
    if (name == "p") {
        const std::string follower = followerStarts ? text::LowerAscii(next->Name) : "";
        if (Is(follower, PFollower) || (follower == "table" && mode != TDocMode::Quirks)) {
            return true;
        }
        const std::string_view parent = open.Parent();
        return parentEnds && !Is(parent, PKeeping) && parent.find('-') == std::string_view::npos;
    }
    for (const TOptionalEnd& rule : OptionalEnds) {
        if (rule.Name != name) {
            continue;
        }
        if (followerStarts) {
            const std::string follower = text::LowerAscii(next->Name);
            return In(follower, TNames(rule.Followers.data(), rule.Followers.size())) &&
                   !follower.empty();
        }
        return rule.ParentEnd && parentEnds;
    }
    return false;
}

} // namespace

void OmitEndTags(std::vector<TToken>& tokens, TDocMode mode)
{
    TOpenElements open(mode);
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        TToken& t = tokens[k];
        if (t.Foreign) {
            continue;
        }
        if (t.Kind == TTokenKind::StartTag) {
            open.Start(text::LowerAscii(t.Name));
        } else if (t.Kind == TTokenKind::EndTag) {
            // Inside a template the contents form a fragment of their own: left as written.
            if (!t.InPre && !open.Has("template") && Omittable(tokens, k, open, mode)) {
                t.Rewrite({});
            }
            open.End(text::LowerAscii(t.Name));
        } else if (t.Kind == TTokenKind::Text && open.Top() == "head" &&
                   !text::IsOnlyHtmlSpaces(t.Raw)) {
            open.End("head"); // text ends the head
        }
    }
}

} // namespace brv::engine

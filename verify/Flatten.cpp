#include "verify/Flatten.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "verify/Attributes.h"
#include "verify/Style.h"

namespace brv::verify {

namespace {

// How an element takes part in the layout of the text around it, by the default style sheet.
enum class TBox
{
    Inline, // white space passes through its tags
    Block,  // white space at its edges is not shown
    Word,   // an inline box of its own: the spaces beside it count, those inside at its edges not
    Break,  // BR: the spaces beside it are not shown
    Hidden, // no box: white space passes through it as through an inline tag
};

struct TBoxRule
{
    std::string_view Name;
    TBox Box;
};

// Sorted by name for the binary search.
constexpr std::array<TBoxRule, 91> BoxRules = {{
    {"address", TBox::Block},    {"applet", TBox::Word},     {"area", TBox::Hidden},
    {"article", TBox::Block},    {"aside", TBox::Block},     {"audio", TBox::Word},
    {"base", TBox::Hidden},      {"basefont", TBox::Hidden}, {"blockquote", TBox::Block},
    {"body", TBox::Block},       {"br", TBox::Break},        {"button", TBox::Word},
    {"canvas", TBox::Word},      {"caption", TBox::Block},   {"center", TBox::Block},
    {"col", TBox::Block},        {"colgroup", TBox::Block},  {"datalist", TBox::Hidden},
    {"dd", TBox::Block},         {"details", TBox::Block},   {"dialog", TBox::Block},
    {"dir", TBox::Block},        {"div", TBox::Block},       {"dl", TBox::Block},
    {"dt", TBox::Block},         {"embed", TBox::Word},      {"fieldset", TBox::Block},
    {"figcaption", TBox::Block}, {"figure", TBox::Block},    {"footer", TBox::Block},
    {"form", TBox::Block},       {"frame", TBox::Block},     {"frameset", TBox::Block},
    {"h1", TBox::Block},         {"h2", TBox::Block},        {"h3", TBox::Block},
    {"h4", TBox::Block},         {"h5", TBox::Block},        {"h6", TBox::Block},
    {"head", TBox::Block},       {"header", TBox::Block},    {"hgroup", TBox::Block},
    {"hr", TBox::Block},         {"html", TBox::Block},      {"iframe", TBox::Word},
    {"img", TBox::Word},         {"input", TBox::Word},      {"keygen", TBox::Word},
    {"legend", TBox::Block},     {"li", TBox::Block},        {"link", TBox::Hidden},
    {"listing", TBox::Block},    {"main", TBox::Block},      {"marquee", TBox::Word},
    {"menu", TBox::Block},       {"meta", TBox::Hidden},     {"meter", TBox::Word},
    {"nav", TBox::Block},        {"noembed", TBox::Hidden},  {"noframes", TBox::Hidden},
    {"noscript", TBox::Hidden},  {"object", TBox::Word},     {"ol", TBox::Block},
    {"optgroup", TBox::Block},   {"option", TBox::Block},    {"p", TBox::Block},
    {"param", TBox::Hidden},     {"plaintext", TBox::Block}, {"pre", TBox::Block},
    {"progress", TBox::Word},    {"rp", TBox::Hidden},       {"script", TBox::Hidden},
    {"search", TBox::Block},     {"section", TBox::Block},   {"select", TBox::Word},
    {"source", TBox::Hidden},    {"style", TBox::Hidden},    {"summary", TBox::Block},
    {"table", TBox::Block},      {"tbody", TBox::Block},     {"td", TBox::Block},
    {"template", TBox::Hidden},  {"textarea", TBox::Word},   {"tfoot", TBox::Block},
    {"th", TBox::Block},         {"thead", TBox::Block},     {"title", TBox::Block},
    {"tr", TBox::Block},         {"track", TBox::Hidden},    {"ul", TBox::Block},
    {"video", TBox::Word},
}};

// Elements whose text is shown as written, line breaks and runs of spaces included.
constexpr std::array<std::string_view, 6> PreservedElements = {
    "listing", "plaintext", "pre", "script", "textarea", "xmp"};

// Elements whose text a browser does not show: the frame's document or the fallback for
// browsers without plug-ins or frames.
constexpr std::array<std::string_view, 3> UnshownTextElements = {"iframe", "noembed", "noframes"};

// SVG and MathML elements whose text is shown; elsewhere in them white space separates nothing.
constexpr std::array<std::string_view, 10> ForeignTextElements = {
    "desc", "mi", "mn", "mo", "ms", "mtext", "text", "textpath", "title", "tspan"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

TBox BoxOf(std::string_view name)
{
    const auto* rule = std::lower_bound(
        BoxRules.begin(), BoxRules.end(), name, [](const TBoxRule& r, std::string_view n) {
            return r.Name < n;
        });
    return rule != BoxRules.end() && rule->Name == name ? rule->Box : TBox::Inline;
}

bool IsElement(const GumboNode* node)
{
    return node->type == GUMBO_NODE_ELEMENT || node->type == GUMBO_NODE_TEMPLATE;
}

bool IsForeign(const GumboNode* node)
{
    return IsElement(node) && node->v.element.tag_namespace != GUMBO_NAMESPACE_HTML;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char LowerCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// The element's name in lower case, as the parser knows it or as the source wrote it.
std::string ElementName(const GumboNode* node)
{
    const GumboElement& element = node->v.element;
    if (element.tag != GUMBO_TAG_UNKNOWN) {
        return gumbo_normalized_tagname(element.tag);
    }
    GumboStringPiece piece = element.original_tag;
    if (piece.data == nullptr || piece.length == 0) {
        return "?";
    }
    gumbo_tag_from_original_text(&piece);
    std::string name(piece.data, piece.length);
    std::transform(name.begin(), name.end(), name.begin(), LowerCase);
    return name;
}

// The name under which the comparison takes an element: with short tags the long and the short
// formatting names are one element.
std::string ComparedName(std::string name, bool shortTags)
{
    if (shortTags) {
        if (name == "strong") {
            return "b";
        }
        if (name == "em") {
            return "i";
        }
        if (name == "strike") {
            return "s";
        }
    }
    return name;
}

const GumboVector* ChildrenOf(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_DOCUMENT) {
        return &node->v.document.children;
    }
    return IsElement(node) ? &node->v.element.children : nullptr;
}

// Copies of formatting elements that the parser made itself stand for the markup of the text
// they cover, not for elements of the page.
bool IsParserCopy(const GumboNode* node)
{
    return (node->parse_flags & (GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT |
                                 GUMBO_INSERTION_ADOPTION_AGENCY_CLONED)) != 0;
}

// The walk's record of one element it is inside.
struct TFrame
{
    const GumboNode* Node = nullptr;
    unsigned Next = 0; // the next child to visit
    TBox Box = TBox::Inline;
    bool Counted = true; // false for a parser's copy: its tags are not tokens
    bool Preserved = false;
    std::size_t MarksLength = 0; // the length of the marks before it
};

class TFlattener
{
public:
    explicit TFlattener(const TSwitches& switches)
        : FSwitches(switches)
    {}

    std::vector<TToken> Run(const GumboNode* document);

private:
    bool Enter(const GumboNode* node, TFrame& frame);
    void Leave(const TFrame& frame);
    void Text(const GumboNode* node);
    void Comment(const GumboNode* node);
    bool MetaListed(const GumboElement& element) const;

    void Word(std::string_view word, const GumboNode* parent);
    void Boundary()
    {
        FPending = false;
        FContent = false;
    }
    void PlacePendingSpace();
    void Push(TTokenKind kind, std::string name, std::string value, const GumboNode* node);
    void AppendText(std::string_view text, const GumboNode* parent);

    const TSwitches& FSwitches;
    std::vector<TToken> FTokens;
    std::string FMarks;       // the formatting of the parser's copies around the text, "b,i"
    int FPreserved = 0;       // how many preserved elements the walk is inside
    bool FPending = false;    // white space seen after the last word, not yet placed
    bool FContent = false;    // a word since the last edge of a box
    std::size_t FSpaceAt = 0; // where a pending space goes: right after the last word
};

std::vector<TToken> TFlattener::Run(const GumboNode* document)
{
    std::vector<TFrame> stack;
    stack.push_back(TFrame{document});
    while (!stack.empty()) {
        TFrame& frame = stack.back();
        const GumboVector* children = ChildrenOf(frame.Node);
        if (children == nullptr || frame.Next >= children->length) {
            if (frame.Node->type != GUMBO_NODE_DOCUMENT) {
                Leave(frame);
            }
            stack.pop_back();
            continue;
        }
        const auto* child = static_cast<const GumboNode*>(children->data[frame.Next++]);
        if (IsElement(child)) {
            TFrame inner{child};
            if (Enter(child, inner)) {
                stack.push_back(inner);
            }
        } else if (child->type == GUMBO_NODE_COMMENT) {
            Comment(child);
        } else {
            Text(child);
        }
    }
    return std::move(FTokens);
}

bool TFlattener::Enter(const GumboNode* node, TFrame& frame)
{
    const GumboElement& element = node->v.element;
    const std::string name = ElementName(node);
    if (FSwitches.RemoveMetas && name == "meta" && MetaListed(element)) {
        return false;
    }
    const bool foreignRoot =
        IsForeign(node) && (node->parent == nullptr || !IsForeign(node->parent));
    frame.Box = foreignRoot ? TBox::Word : IsForeign(node) ? TBox::Inline : BoxOf(name);
    frame.Counted = !IsParserCopy(node);
    frame.Preserved = !IsForeign(node) && Contains(PreservedElements, name);
    frame.MarksLength = FMarks.size();
    FPreserved += frame.Preserved ? 1 : 0;
    if (!frame.Counted) {
        // An anchor without a link has no style of its own: where its copies fall shows nowhere.
        if (name != "a" || gumbo_get_attribute(&element.attributes, "href") != nullptr) {
            FMarks += FMarks.empty() ? "" : ",";
            FMarks += ComparedName(name, FSwitches.UseShortTags);
        }
        return true;
    }
    if (frame.Box == TBox::Block || frame.Box == TBox::Break) {
        Boundary();
    } else if (frame.Box == TBox::Word) {
        PlacePendingSpace();
    }
    Push(TTokenKind::Open,
         ComparedName(name, FSwitches.UseShortTags),
         AttributesText(element, name),
         node);
    if (frame.Box == TBox::Word) {
        Boundary(); // its inside is a box of its own
    }
    return true;
}

void TFlattener::Leave(const TFrame& frame)
{
    FPreserved -= frame.Preserved ? 1 : 0;
    if (!frame.Counted) {
        FMarks.resize(frame.MarksLength);
        return;
    }
    if (frame.Box == TBox::Block || frame.Box == TBox::Break || frame.Box == TBox::Word) {
        Boundary();
    }
    Push(TTokenKind::Close,
         ComparedName(ElementName(frame.Node), FSwitches.UseShortTags),
         {},
         frame.Node);
    if (frame.Box == TBox::Word) {
        FContent = true; // the box itself is a word
        FSpaceAt = FTokens.size();
    }
}

void TFlattener::Text(const GumboNode* node)
{
    const GumboNode* parent = node->parent;
    const std::string_view text = node->v.text.text;
    const std::string parentName = IsElement(parent) ? ElementName(parent) : std::string();
    if (IsElement(parent) && !IsForeign(parent)) {
        if (Contains(UnshownTextElements, parentName)) {
            return;
        }
        if (parentName == "style") {
            Push(TTokenKind::Text, FMarks, NormalizeStyle(text), parent);
            return;
        }
    }
    if (FPreserved > 0) {
        AppendText(text, parent);
        return;
    }
    const bool onlySpace = std::all_of(text.begin(), text.end(), IsSpace);
    if (onlySpace && IsForeign(parent) && !Contains(ForeignTextElements, parentName)) {
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            FPending = true;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSpace(text[end])) {
            ++end;
        }
        Word(text.substr(i, end - i), parent);
        i = end;
    }
}

void TFlattener::Comment(const GumboNode* node)
{
    const GumboText& comment = node->v.text;
    const std::string_view source(comment.original_text.data != nullptr ? comment.original_text.data
                                                                        : "",
                                  comment.original_text.length);
    // Markup that a parser reads as a comment without "<!--" (server code in "<?...>", a stray
    // "<!x>") is no comment to its author and is never removed: it counts as written.
    if (!source.empty() && !source.starts_with("<!--")) {
        Push(TTokenKind::Comment, {}, comment.text, node->parent);
        return;
    }
    if (!FSwitches.RemoveComments) {
        Push(TTokenKind::Comment, {}, Collapsed(comment.text), node->parent);
    }
}

bool TFlattener::MetaListed(const GumboElement& element) const
{
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, "name");
    if (attribute == nullptr) {
        return false;
    }
    const auto folded = [](std::string_view s) {
        while (!s.empty() && static_cast<unsigned char>(s.front()) <= 32) {
            s.remove_prefix(1);
        }
        while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) {
            s.remove_suffix(1);
        }
        std::string result(s);
        std::transform(result.begin(), result.end(), result.begin(), LowerCase);
        return result;
    };
    const std::string name = folded(attribute->value);
    if (name.empty()) {
        return false;
    }
    std::string_view rest = FSwitches.Metas;
    while (true) {
        const std::size_t semicolon = rest.find(';');
        if (folded(rest.substr(0, semicolon)) == name) {
            return true;
        }
        if (semicolon == std::string_view::npos) {
            return false;
        }
        rest.remove_prefix(semicolon + 1);
    }
}

void TFlattener::Word(std::string_view word, const GumboNode* parent)
{
    PlacePendingSpace();
    AppendText(word, parent);
    FContent = true;
    FSpaceAt = FTokens.size();
}

// A space that follows a word and comes before the next one is shown once, right after the
// first word, whichever inline tags lie between.
void TFlattener::PlacePendingSpace()
{
    if (FPending && FContent) {
        if (FSpaceAt > 0 && FTokens[FSpaceAt - 1].Kind == TTokenKind::Text) {
            FTokens[FSpaceAt - 1].Value += ' ';
        } else {
            TToken space{
                TTokenKind::Text, {}, " ", FTokens.empty() ? nullptr : FTokens.back().Node};
            FTokens.insert(FTokens.begin() + static_cast<std::ptrdiff_t>(FSpaceAt),
                           std::move(space));
        }
    }
    FPending = false;
}

void TFlattener::Push(TTokenKind kind, std::string name, std::string value, const GumboNode* node)
{
    FTokens.push_back(TToken{kind, std::move(name), std::move(value), node});
}

void TFlattener::AppendText(std::string_view text, const GumboNode* parent)
{
    if (!FTokens.empty() && FTokens.back().Kind == TTokenKind::Text &&
        FTokens.back().Name == FMarks) {
        FTokens.back().Value += text;
        return;
    }
    Push(TTokenKind::Text, FMarks, std::string(text), parent);
}

} // namespace

std::vector<TToken> Flatten(const GumboNode* document, const TSwitches& switches)
{
    return TFlattener(switches).Run(document);
}

std::string NodePath(const GumboNode* node)
{
    std::vector<std::string> steps;
    for (; node != nullptr && IsElement(node); node = node->parent) {
        std::string step = ElementName(node);
        const GumboVector* siblings = node->parent != nullptr ? ChildrenOf(node->parent) : nullptr;
        unsigned position = 0;
        unsigned count = 0;
        for (unsigned k = 0; siblings != nullptr && k < siblings->length; ++k) {
            const auto* sibling = static_cast<const GumboNode*>(siblings->data[k]);
            if (IsElement(sibling) && ElementName(sibling) == step) {
                ++count;
                position = sibling == node ? count : position;
            }
        }
        if (count > 1) {
            step += '[' + std::to_string(position) + ']';
        }
        steps.push_back(std::move(step));
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        path += path.empty() ? "" : ">";
        path += *it;
    }
    return path;
}

} // namespace brv::verify

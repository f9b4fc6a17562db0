#include "verify/Flatten.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>

#include "text/Ascii.h"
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

// SVG and MathML elements that place their text as a piece of its own: white space at their
// edges is not shown. Within them TSPAN and TEXTPATH run on like inline elements.
constexpr std::array<std::string_view, 8> ForeignTextBlocks = {
    "desc", "mi", "mn", "mo", "ms", "mtext", "text", "title"};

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
    return text::LowerAscii(std::string_view(piece.data, piece.length));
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
    std::size_t MarksLength = 0;    // the length of the marks before it
    std::uint32_t Open = NoElement; // the index of its Open token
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

    void Word(std::string_view word);
    void Boundary()
    {
        FPending = false;
        FContent = false;
    }
    void PlacePendingSpace();
    void Push(TTokenKind kind, std::string name, std::string value, std::uint32_t element);
    void AppendText(std::string_view text);
    std::uint32_t Current() const { return FOpen.empty() ? NoElement : FOpen.back(); }

    const TSwitches& FSwitches;
    std::vector<TToken> FTokens;
    std::vector<std::uint32_t> FOpen; // the Open tokens of the elements the walk is inside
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
    frame.Box = foreignRoot                         ? TBox::Word
                : !IsForeign(node)                  ? BoxOf(name)
                : Contains(ForeignTextBlocks, name) ? TBox::Block
                                                    : TBox::Inline;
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
    frame.Open = static_cast<std::uint32_t>(FTokens.size());
    std::string compared = ComparedName(name, FSwitches.UseShortTags);
    const char* longName = compared != name ? gumbo_normalized_tagname(element.tag) : nullptr;
    Push(TTokenKind::Open, std::move(compared), AttributesText(element, name), Current());
    FTokens.back().LongName = longName;
    FOpen.push_back(frame.Open);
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
    FOpen.pop_back();
    Push(TTokenKind::Close, FTokens[frame.Open].Name, {}, frame.Open);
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
            Push(TTokenKind::Text, FMarks, NormalizeStyle(text), Current());
            return;
        }
    }
    if (FPreserved > 0) {
        AppendText(text);
        return;
    }
    const bool onlySpace = text::IsOnlyHtmlSpaces(text);
    if (onlySpace && IsForeign(parent) && !Contains(ForeignTextElements, parentName)) {
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        if (text::IsHtmlSpace(text[i])) {
            FPending = true;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !text::IsHtmlSpace(text[end])) {
            ++end;
        }
        Word(text.substr(i, end - i));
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
        Push(TTokenKind::Comment, {}, comment.text, Current());
        return;
    }
    if (!FSwitches.RemoveComments) {
        Push(TTokenKind::Comment, {}, Collapsed(comment.text), Current());
    }
}

bool TFlattener::MetaListed(const GumboElement& element) const
{
    const GumboAttribute* attribute = gumbo_get_attribute(&element.attributes, "name");
    if (attribute == nullptr) {
        return false;
    }
    const std::string_view name = text::TrimControls(attribute->value);
    return !name.empty() && text::AnyListItem(FSwitches.Metas, [name](std::string_view item) {
        return text::EqualsNoCase(text::TrimControls(item), name);
    });
}

void TFlattener::Word(std::string_view word)
{
    PlacePendingSpace();
    AppendText(word);
    FContent = true;
    FSpaceAt = FTokens.size();
}

// A space that follows a word and comes before the next one is shown once, right after the
// first word, whichever inline tags lie between: at the end of its text, or on the end tag of
// the box that was the word.
void TFlattener::PlacePendingSpace()
{
    if (FPending && FContent && FSpaceAt > 0) {
        FTokens[FSpaceAt - 1].Value += ' ';
    }
    FPending = false;
}

void TFlattener::Push(TTokenKind kind, std::string name, std::string value, std::uint32_t element)
{
    FTokens.push_back(TToken{kind, std::move(name), std::move(value), element});
}

void TFlattener::AppendText(std::string_view text)
{
    if (!FTokens.empty() && FTokens.back().Kind == TTokenKind::Text &&
        FTokens.back().Name == FMarks) {
        FTokens.back().Value += text;
        return;
    }
    Push(TTokenKind::Text, FMarks, std::string(text), Current());
}

} // namespace

std::vector<TToken> Flatten(const GumboNode* document, const TSwitches& switches)
{
    return TFlattener(switches).Run(document);
}

std::string ElementPath(const std::vector<TToken>& tokens, std::uint32_t open)
{
    // The elements from the innermost out; each has a parent of its own, so one pass over the
    // tokens finds every element's position among its same-named siblings.
    struct TStep
    {
        std::uint32_t Open;
        unsigned Position = 0;
        unsigned Count = 0;
    };
    std::vector<TStep> steps;
    std::unordered_map<std::uint32_t, std::size_t> byParent;
    for (; open != NoElement; open = tokens[open].Element) {
        byParent.emplace(tokens[open].Element, steps.size());
        steps.push_back({open});
    }
    for (std::uint32_t k = 0; k < tokens.size(); ++k) {
        const TToken& token = tokens[k];
        const auto found = byParent.find(token.Element);
        if (token.Kind != TTokenKind::Open || found == byParent.end()) {
            continue;
        }
        TStep& step = steps[found->second];
        const TToken& element = tokens[step.Open];
        if (token.Name == element.Name && token.LongName == element.LongName) {
            ++step.Count;
            step.Position = k == step.Open ? step.Count : step.Position;
        }
    }
    std::string path;
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        const TToken& element = tokens[it->Open];
        path += path.empty() ? "" : ">";
        path += element.LongName != nullptr ? element.LongName : element.Name;
        if (it->Count > 1) {
            path += '[' + std::to_string(it->Position) + ']';
        }
    }
    return path;
}

} // namespace brv::verify

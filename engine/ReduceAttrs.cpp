// The reductions inside start tags: boolean and default attributes, style values and STYLE text,
// class lists. A tag is only rewritten through edits of its attributes' bytes, and an edit is
// made only where the attributes around it are still read the same way afterwards.

#include <algorithm>
#include <array>

#include "engine/Optimize.h"
#include "engine/Reduce.h"

namespace brv::engine {

namespace {

// A replacement of the bytes [Begin, End) of a tag's text.
struct TEdit
{
    std::size_t Begin;
    std::size_t End;
    std::string Text;
};

std::string ApplyEdits(std::string_view tag, std::vector<TEdit>& edits)
{
    std::sort(edits.begin(), edits.end(), [](const TEdit& a, const TEdit& b) {
        return a.Begin < b.Begin;
    });
    std::string result;
    std::size_t pos = 0;
    for (const TEdit& e : edits) {
        result += tag.substr(pos, e.Begin - pos);
        result += e.Text;
        pos = e.End;
    }
    result += tag.substr(pos);
    return result;
}

// The tag name's end: where the first attribute's separator begins.
std::size_t TagNameEnd(std::string_view tag)
{
    std::size_t p = 1;
    while (p < tag.size() && !text::IsHtmlSpace(tag[p]) && tag[p] != '/' && tag[p] != '>') {
        ++p;
    }
    return p;
}

// What an edit that ends at pos must put back: a byte glued to the attribute (after a quoted
// value) would otherwise join the name before it, and a '/' would join an unquoted value that
// the edit leaves in front of it ("href=a.css/>" has the value "a.css/").
std::string_view GlueAt(std::string_view tag, std::size_t pos, bool afterBareValue = false)
{
    if (pos >= tag.size() || text::IsHtmlSpace(tag[pos]) || tag[pos] == '>') {
        return "";
    }
    return tag[pos] != '/' || afterBareValue ? " " : "";
}

// True when an '=' follows the attribute, which would become its value once its own goes.
bool EqualsFollows(std::string_view tag, const TAttribute& a)
{
    std::size_t p = a.End;
    while (p < tag.size() && text::IsHtmlSpace(tag[p])) {
        ++p;
    }
    return p < tag.size() && tag[p] == '=';
}

// True when another attribute of the tag has the same name: the first counts, and removing it
// would let the next one count.
bool Repeated(const std::vector<TAttribute>& attrs, std::size_t k)
{
    for (std::size_t j = 0; j < attrs.size(); ++j) {
        if (j != k && text::EqualsNoCase(attrs[j].Name, attrs[k].Name)) {
            return true;
        }
    }
    return false;
}

// The edit that removes attribute k with the white space before it; afterBareValue tells that
// the last attribute the tag keeps before k ends in an unquoted value.
TEdit RemoveAttribute(std::string_view tag,
                      const std::vector<TAttribute>& attrs,
                      std::size_t k,
                      bool afterBareValue)
{
    const std::size_t begin = k == 0 ? TagNameEnd(tag) : attrs[k - 1].End;
    return {begin, attrs[k].End, std::string(GlueAt(tag, attrs[k].End, afterBareValue))};
}

// True when value can stand without quotes before the byte at pos.
bool CanBeBare(std::string_view value, std::string_view tag, std::size_t pos)
{
    if (value.empty() || pos >= tag.size() || (!text::IsHtmlSpace(tag[pos]) && tag[pos] != '>')) {
        return false;
    }
    return value.find_first_of(" \t\n\f\r\"'=<>`") == std::string_view::npos;
}

// The edit that gives attribute a the value value, quoted as it was or as it now needs.
TEdit SetValue(std::string_view tag, const TAttribute& a, std::string_view value, bool removeQuotes)
{
    std::string text = "=";
    if (removeQuotes && CanBeBare(value, tag, a.End)) {
        text += value;
    } else {
        const char quote =
            a.Quote != '\0' ? a.Quote : (value.find('"') == std::string_view::npos ? '"' : '\'');
        text += quote;
        text += value;
        text += quote;
    }
    return {a.NameEnd, a.End, std::move(text)};
}

// Keeps an edit of a value only when it makes the tag shorter: a bare value that now needs
// quotes may not.
void AddIfShorter(std::vector<TEdit>& edits, TEdit edit)
{
    if (edit.Text.size() < edit.End - edit.Begin) {
        edits.push_back(std::move(edit));
    }
}

// Rewrites every start tag of HTML elements whose edit gives edits.
template <typename TMakeEdits> void EditStartTags(std::vector<TToken>& tokens, TMakeEdits makeEdits)
{
    std::vector<TEdit> edits;
    for (TToken& t : tokens) {
        if (t.Kind != TTokenKind::StartTag || t.Foreign || t.InPre) {
            continue;
        }
        const std::string_view tag = t.Current();
        const std::vector<TAttribute> attrs = ParseAttributes(tag);
        if (attrs.empty()) {
            continue;
        }
        edits.clear();
        makeEdits(t.Name, tag, attrs, edits);
        if (!edits.empty()) {
            t.Rewrite(ApplyEdits(tag, edits));
        }
    }
}

// A boolean attribute and the elements on which it is one ("*": every element).
struct TBoolean
{
    std::string_view Attribute;
    std::array<std::string_view, 8> Elements;
};

constexpr std::array<TBoolean, 27> Booleans = {{
    {"allowfullscreen", {"iframe"}},
    {"async", {"script"}},
    {"autofocus", {"*"}},
    {"autoplay", {"audio", "video"}},
    {"checked", {"input"}},
    {"controls", {"audio", "video"}},
    {"default", {"track"}},
    {"defer", {"script"}},
    {"disabled",
     {"button", "fieldset", "input", "optgroup", "option", "select", "textarea", "link"}},
    {"formnovalidate", {"button", "input"}},
    {"inert", {"*"}},
    {"ismap", {"img"}},
    {"itemscope", {"*"}},
    {"loop", {"audio", "video"}},
    {"multiple", {"input", "select"}},
    {"muted", {"audio", "video"}},
    {"nomodule", {"script"}},
    {"novalidate", {"form"}},
    {"open", {"details", "dialog"}},
    {"playsinline", {"video"}},
    {"readonly", {"input", "textarea"}},
    {"required", {"input", "select", "textarea"}},
    {"reversed", {"ol"}},
    {"selected", {"option"}},
    {"shadowrootclonable", {"template"}},
    {"shadowrootdelegatesfocus", {"template"}},
    {"shadowrootserializable", {"template"}},
}};

bool IsBoolean(std::string_view element, std::string_view attribute)
{
    for (const TBoolean& b : Booleans) {
        if (text::EqualsNoCase(b.Attribute, attribute)) {
            return std::any_of(b.Elements.begin(), b.Elements.end(), [&](std::string_view e) {
                return e == "*" || (!e.empty() && text::EqualsNoCase(e, element));
            });
        }
    }
    return false;
}

// An attribute that says no more than its absence does, with the value it says it with.
struct TDefault
{
    std::string_view Element;
    std::string_view Attribute;
    std::string_view Value;
};

constexpr std::array<TDefault, 4> Defaults = {{
    {"style", "type", "text/css"},
    {"link", "type", "text/css"},
    {"form", "method", "get"},
    {"script", "language", "javascript"},
}};

bool IsDefault(std::string_view element, const TAttribute& a)
{
    return a.HasValue && std::any_of(Defaults.begin(), Defaults.end(), [&](const TDefault& d) {
               return text::EqualsNoCase(d.Element, element) &&
                      text::EqualsNoCase(d.Attribute, a.Name) &&
                      text::EqualsNoCase(d.Value, a.Value);
           });
}

// What a default-attribute edit does to an attribute.
enum class TCut
{
    Keep,
    Value, // a boolean attribute keeps its name
    Whole,
};

void DefaultAttributeEdits(std::string_view element,
                           std::string_view tag,
                           const std::vector<TAttribute>& attrs,
                           std::vector<TEdit>& edits)
{
    // A script's type is taken from its language only while it has no type: language goes
    // only when it names the default, and type="text/javascript" only once no language is left.
    std::vector<TCut> cuts(attrs.size(), TCut::Keep);
    bool languageLeft = false;
    for (std::size_t k = 0; k < attrs.size(); ++k) {
        const TAttribute& a = attrs[k];
        if (IsDefault(element, a) && !Repeated(attrs, k) && !EqualsFollows(tag, a)) {
            cuts[k] = TCut::Whole;
        } else if (text::EqualsNoCase(a.Name, "language")) {
            languageLeft = true;
        }
    }
    for (std::size_t k = 0; k < attrs.size(); ++k) {
        const TAttribute& a = attrs[k];
        if (cuts[k] != TCut::Keep) {
            continue;
        }
        if (!languageLeft && text::EqualsNoCase(element, "script") &&
            text::EqualsNoCase(a.Name, "type") && a.HasValue &&
            text::EqualsNoCase(a.Value, "text/javascript") && !Repeated(attrs, k) &&
            !EqualsFollows(tag, a)) {
            cuts[k] = TCut::Whole;
        } else if (a.HasValue && IsBoolean(element, a.Name) &&
                   (a.Value.empty() || text::EqualsNoCase(a.Value, a.Name)) &&
                   !EqualsFollows(tag, a)) {
            cuts[k] = TCut::Value;
        }
    }
    bool afterBareValue = false;
    for (std::size_t k = 0; k < attrs.size(); ++k) {
        const TAttribute& a = attrs[k];
        if (cuts[k] == TCut::Whole) {
            edits.push_back(RemoveAttribute(tag, attrs, k, afterBareValue));
            continue;
        }
        if (cuts[k] == TCut::Value) {
            edits.push_back({a.NameEnd, a.End, std::string(GlueAt(tag, a.End))});
        }
        afterBareValue = cuts[k] == TCut::Keep && a.HasValue && a.Quote == '\0';
    }
}

// True when s holds white space at an end, two in a row, or any other than a space.
bool NeedsCollapse(std::string_view s)
{
    if (!s.empty() && (text::IsHtmlSpace(s.front()) || text::IsHtmlSpace(s.back()))) {
        return true;
    }
    for (std::size_t k = 0; k < s.size(); ++k) {
        if (text::IsHtmlSpace(s[k]) &&
            (s[k] != ' ' || (k + 1 < s.size() && text::IsHtmlSpace(s[k + 1])))) {
            return true;
        }
    }
    return false;
}

// Every run of white space in s made one space, and none at either end.
std::string CollapseList(std::string_view s)
{
    std::string result;
    result.reserve(s.size());
    bool space = false;
    for (const char c : s) {
        if (text::IsHtmlSpace(c)) {
            space = !result.empty();
        } else {
            if (space) {
                result += ' ';
                space = false;
            }
            result += c;
        }
    }
    return result;
}

} // namespace

void ReduceDefaultAttributes(std::vector<TToken>& tokens)
{
    EditStartTags(tokens, DefaultAttributeEdits);
}

void CollapseClassLists(std::vector<TToken>& tokens, bool removeQuotes)
{
    EditStartTags(tokens,
                  [removeQuotes](std::string_view,
                                 std::string_view tag,
                                 const std::vector<TAttribute>& attrs,
                                 std::vector<TEdit>& edits) {
                      for (const TAttribute& a : attrs) {
                          if (!a.HasValue || !text::EqualsNoCase(a.Name, "class") ||
                              !NeedsCollapse(a.Value)) {
                              continue;
                          }
                          const std::string value = CollapseList(a.Value);
                          if (value != a.Value) {
                              AddIfShorter(edits, SetValue(tag, a, value, removeQuotes));
                          }
                      }
                  });
}

void ReduceStyles(std::vector<TToken>& tokens, bool removeQuotes)
{
    EditStartTags(tokens,
                  [&](std::string_view,
                      std::string_view tag,
                      const std::vector<TAttribute>& attrs,
                      std::vector<TEdit>& edits) {
                      for (const TAttribute& a : attrs) {
                          // A character reference may stand for a quote or a space that the
                          // style rule would read differently once decoded.
                          if (!a.HasValue || !text::EqualsNoCase(a.Name, "style") ||
                              a.Value.find('&') != std::string_view::npos) {
                              continue;
                          }
                          // The white-space rule of STYLE text. Line breaks stay line breaks:
                          // one inside a quoted string ends that string, and a space there
                          // would join it to what follows.
                          const std::string minified = MinifyStyle(a.Value, true, false);
                          const std::string value =
                              DropLastSemicolons(text::TrimHtmlSpaces(minified), true);
                          if (value != a.Value) {
                              AddIfShorter(edits, SetValue(tag, a, value, removeQuotes));
                          }
                      }
                  });
    for (TToken& t : tokens) {
        if (t.Kind == TTokenKind::RawText && !t.Foreign && !t.InPre &&
            text::EqualsNoCase(t.Name, "style")) {
            std::string text = DropLastSemicolons(t.Current(), false);
            if (text.size() != t.Current().size()) {
                t.Rewrite(std::move(text));
            }
        }
    }
}

std::string DropLastSemicolons(std::string_view css, bool atEnd)
{
    std::string result;
    result.reserve(css.size());
    char quote = '\0';
    for (std::size_t k = 0; k < css.size(); ++k) {
        const char c = css[k];
        if (c == '\\' && k + 1 < css.size()) {
            result += c; // an escaped byte is part of a word or a string
            result += css[++k];
            continue;
        }
        if (quote != '\0') {
            quote = c == quote ? '\0' : quote;
        } else if (text::IsQuote(c)) {
            quote = c;
        } else if (c == '/' && k + 1 < css.size() && css[k + 1] == '*') {
            const std::size_t close = css.find("*/", k + 2);
            const std::size_t end = close == std::string_view::npos ? css.size() : close + 2;
            result += css.substr(k, end - k);
            k = end - 1;
            continue;
        } else if (c == ';') {
            std::size_t next = k + 1;
            while (next < css.size() && text::IsHtmlSpace(css[next])) {
                ++next;
            }
            if ((next < css.size() && css[next] == '}') || (atEnd && next == css.size())) {
                continue;
            }
        }
        result += c;
    }
    return result;
}

} // namespace brv::engine

/*
 * Turns a parsed element's attribute list into one comparable string, walking the attributes in
 * parse order. For HTML elements, it drops attributes that only restate a default and writes
 * boolean attributes as bare names. In any namespace, class values have their white space
 * collapsed and style values go through NormalizeStyle. Every written value is double-quoted, with
 * its quotes and ampersands escaped as references.
 */
#include "verify/Attributes.h"

#include <algorithm>
#include <array>

#include "text/Ascii.h"
#include "verify/Style.h"

namespace brv::verify {

namespace {

// Attributes whose presence is all they say: any value, or none, means the same.
constexpr std::array<std::string_view, 26> BooleanAttributes = {
    "allowfullscreen", "async",   "autofocus", "autoplay", "checked",        "compact",  "controls",
    "declare",         "default", "defer",     "disabled", "formnovalidate", "inert",    "ismap",
    "itemscope",       "loop",    "multiple",  "muted",    "nomodule",       "noresize", "noshade",
    "novalidate",      "nowrap",  "open",      "readonly", "required"};

// IsBoolean checks this list together with the one above; a name in either is written without a
// value.
constexpr std::array<std::string_view, 3> MoreBooleanAttributes = {
    "reversed", "selected", "playsinline"};

// An attribute that says no more than its absence does, by the value it says it with.
struct TDefault
{
    std::string_view Element;
    std::string_view Attribute;
    std::string_view Value;
};

// Values are compared without regard to case, while element and attribute names must match
// exactly; for example, method="GET" on a form is dropped.
constexpr std::array<TDefault, 5> Defaults = {{
    {"form", "method", "get"},
    {"link", "type", "text/css"},
    {"script", "language", "javascript"},
    {"script", "type", "text/javascript"},
    {"style", "type", "text/css"},
}};

bool IsBoolean(std::string_view name)
{
    return std::find(BooleanAttributes.begin(), BooleanAttributes.end(), name) !=
               BooleanAttributes.end() ||
           std::find(MoreBooleanAttributes.begin(), MoreBooleanAttributes.end(), name) !=
               MoreBooleanAttributes.end();
}

// A script's type comes from its language only while it has no type: a type that names the
// default says nothing only when no other language is left to take its place.
bool IsDefault(const GumboElement& element, std::string_view elementName, const GumboAttribute& a)
{
    const std::string_view name = a.name;
    const std::string_view value = a.value;
    const bool matches = std::any_of(Defaults.begin(), Defaults.end(), [&](const TDefault& d) {
        return d.Element == elementName && d.Attribute == name &&
               text::EqualsNoCase(d.Value, value);
    });
    // Only a script's type needs the extra check below; any other match is a default as it stands.
    if (!matches || elementName != "script" || name != "type") {
        return matches;
    }
    const GumboAttribute* language = gumbo_get_attribute(&element.attributes, "language");
    // A script with language="vbscript" keeps its type="text/javascript". The same type is dropped
    // when the script has no language or its language is javascript.
    return language == nullptr || text::EqualsNoCase(language->value, "javascript");
}

// Appends a value in double quotes, its quotes and ampersands as references.
void AppendQuoted(std::string& out, std::string_view value)
{
    out += '"';
    for (const char c : value) {
        if (c == '"') {
            out += "&quot;";
        } else if (c == '&') {
            out += "&amp;";
        } else {
            out += c;
        }
    }
    out += '"';
}

void AppendName(std::string& out, const GumboAttribute& a)
{
    const std::string_view name = a.name;
    // xmlns is written bare even if the parser gives it the xmlns namespace, so it never comes out
    // as xmlns:xmlns.
    if (name != "xmlns") {
        switch (a.attr_namespace) {
        case GUMBO_ATTR_NAMESPACE_XLINK:
            out += "xlink:";
            break;
        case GUMBO_ATTR_NAMESPACE_XML:
            out += "xml:";
            break;
        case GUMBO_ATTR_NAMESPACE_XMLNS:
            out += "xmlns:";
            break;
        case GUMBO_ATTR_NAMESPACE_NONE:
            break;
        }
    }
    out += name;
}

} // namespace

std::string Collapsed(std::string_view s)
{
    std::string result;
    bool space = false;
    for (const char c : s) {
        if (text::IsHtmlSpace(c)) {
            // A space is owed only after some text, so leading white space never appears; trailing
            // white space sets the flag, but nothing follows to emit it. For example, "  a \t b "
            // becomes "a b".
            space = !result.empty();
            continue;
        }
        if (space) {
            result += ' ';
            space = false;
        }
        result += c;
    }
    return result;
}

std::string AttributesText(const GumboElement& element, std::string_view name)
{
    const bool html = element.tag_namespace == GUMBO_NAMESPACE_HTML;
    std::string out;
    for (unsigned k = 0; k < element.attributes.length; ++k) {
        const auto& a = *static_cast<const GumboAttribute*>(element.attributes.data[k]);
        const std::string_view attribute = a.name;
        // The default check comes before the space is written, so a dropped attribute leaves
        // nothing in the output.
        if (html && IsDefault(element, name, a)) {
            continue;
        }
        out += ' ';
        AppendName(out, a);
        // A boolean HTML attribute keeps only its name, so disabled and disabled="disabled" come
        // out alike.
        if (html && IsBoolean(attribute)) {
            continue;
        }
        out += '=';
        // Class and style are normalised in every namespace, unlike the default and boolean
        // handling above.
        if (attribute == "class") {
            AppendQuoted(out, Collapsed(a.value));
        } else if (attribute == "style") {
            AppendQuoted(out, NormalizeStyle(a.value));
        } else {
            AppendQuoted(out, a.value);
        }
    }
    return out;
}

} // namespace brv::verify

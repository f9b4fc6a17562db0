#pragma once
// The optimizer: rewrites the text runs and tags that the scanner delivers and collects the
// result in one output text with LF line breaks. Callers use Optimize (engine/Engine.h); the
// pieces here are the engine's own, with the rules of one tag's text as functions of their own.
//
// Strings are bytes; only ASCII letters fold their case. Positions kept in fields (FTextEndPos)
// are 1-based like the output's byte numbers, 0 meaning "none".

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "engine/Engine.h"
#include "engine/HTMLParse.h"
#include "engine/Vector.h"

namespace brv::engine {

/// Around these tags the spaces of the neighbouring text are significant: they are drawn as
/// boxes of their own, like a word.
constexpr std::array<std::string_view, 32> InlineObjectTags = {
    "IMG",     "OBJECT",  "/OBJECT",  "IFRAME",    "APPLET",    "INPUT",   "BUTTON", "/BUTTON",
    "SELECT",  "/SELECT", "TEXTAREA", "/TEXTAREA", "SCRIPT",    "/SCRIPT", "BR",     "SVG",
    "/SVG",    "MATH",    "/MATH",    "VIDEO",     "/VIDEO",    "AUDIO",   "/AUDIO", "CANVAS",
    "/CANVAS", "PICTURE", "/PICTURE", "PROGRESS",  "/PROGRESS", "METER",   "/METER", "EMBED"};

/// Spaces next to these tags are not significant. META and LINK are not among them: in running
/// text they are invisible and the words around them keep their space.
constexpr std::array<std::string_view, 28> BlockTags = {
    "HTML",   "HEAD", "TITLE", "BODY",   "FORM",  "TABLE", "TBODY",  "TR",     "TD",    "TH",
    "P",      "HR",   "DIV",   "CENTER", "/HTML", "/HEAD", "/TITLE", "/BODY",  "/FORM", "/TABLE",
    "/TBODY", "/TR",  "/TD",   "/TH",    "/P",    "/HR",   "/DIV",   "/CENTER"};

/// Tag names that UseShortTags replaces, upper case, with their replacements.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> ShortTags = {{
    {"STRIKE", "S"},
    {"/STRIKE", "/S"},
    {"STRONG", "B"},
    {"/STRONG", "/B"},
    {"EM", "I"},
    {"/EM", "/I"},
}};

/// The byte loops of a path; the path must be available.
const TKernels& KernelsFor(TVectorPath path);

/// The quote still open after s when quote (or NUL for none) was open before it: outside values
/// either quote opens one, inside only the same quote closes it.
char QuoteAfter(std::string_view s, char quote);

/// Appends the tag's text to result without the quotes around values that need none.
void RemoveAttrQuotes(std::string_view tag, std::string& result, const TKernels& kernels);
/// True when an attribute value cannot stand without quotes.
bool NeedsQuotes(std::string_view value, const TKernels& kernels);
/// result is the tag's text with its white space outside quoted values reduced; collapsed is
/// room for the step between.
void ReduceTagSpaces(std::string_view tag,
                     bool mergeLine,
                     std::string& collapsed,
                     std::string& result);
/// True when the tag's Name value is one of the names in metas (separated by semicolons).
bool MetaListed(std::string_view tag, std::string_view metas);
/// Style-sheet text without its comments and, by the switches, its white space.
std::string MinifyStyle(std::string_view s, bool removeWhitespaces, bool mergeLine);

/// The engine: optimizes one page into one output text.
class THTMLOptimizer : public THTMLParser
{
public:
    THTMLOptimizer(const TSwitches& switches, const TKernels& kernels);

    /// The page optimized; text is what NormalizeBreaks gave.
    std::string Run(std::string_view text);

protected:
    void DoTag() override;
    void DoText() override;

private:
    /// Writes a text run, or with isTag a finished tag with its brackets, by the switches; with
    /// quotedValues the tag's quoted values keep their indentation.
    void WriteText(std::string_view s, bool isTag, bool quotedValues = false);
    /// Appends one line's piece, without its indentation after a line break when asked.
    void WritePiece(std::string_view piece);
    /// Appends s unchanged.
    void WriteRaw(std::string_view s) { FOut.append(s); }
    /// Appends a tag's text with its brackets.
    void WriteTag(std::string_view body);

    bool InPreservedBlock() const
    {
        return FInPre || FInTextArea || FInScript || FInStyle || FInCfMail;
    }
    void DropSpaceAfterLastText();
    void TrimSpacesBeforeBlockTag();
    /// Short names, quote removal and white-space reduction of one tag's text, with the tag's
    /// name end and short name known; the view points into a buffer of this optimizer (or into
    /// tag) and holds until the next call.
    std::string_view
    RewriteTag(std::string_view tag, const TTagScan& scan, std::string_view shortName);

    const TSwitches& FSwitches;
    bool FInPre = false;
    bool FInTextArea = false;
    bool FInScript = false;
    bool FInStyle = false;
    bool FInCfMail = false;
    bool FAfterBlockTag = false;
    char FLastChar = '\0';            // last byte of the last text run written
    std::int64_t FTextEndPos = 0;     // output size right after the last text run, 0 for none
    std::string_view FEmptyCandidate; // the last opening tag's name while nothing followed it
    std::string FOut;

    // Buffers that live as long as the optimizer, so that text runs and tags cost no allocation.
    std::string FScratch;  // WriteText
    std::string FTagText;  // DoTag: the tag with its brackets
    std::string FTagCopy;  // DoTag: the tag with its tabs made spaces
    std::string FTagStyle; // DoTag: a comment holding a style sheet, reduced
    std::string FRewriteName;
    std::string FRewriteQuotes;
    std::string FRewriteSpaces;
    std::string FRewriteCollapsed;
};

} // namespace brv::engine

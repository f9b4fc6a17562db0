#pragma once
// The optimizer: rewrites the text runs and tags that the scanner delivers and collects the
// result in one output text with LF line breaks.
//
// Public surface relied on by the batch run, brv-cli and the fuzzers (keep it stable):
//   THTMLOptimizer optimizer;
//   optimizer.RemoveWhitespaces = ...; (the seven switches) optimizer.Metas = "...";
//   optimizer.Lines = lines;           // std::span<const std::string_view>, not owned
//   optimizer.Parse();
//   optimizer.Output[0]                // the whole output text
//
// Strings are bytes; only ASCII letters fold their case. Positions kept in fields (FTextEndPos)
// are 1-based like the buffer's byte numbers, 0 meaning "none".

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/HTMLParse.h"

namespace brv::engine {

/// Origins of TStream::Seek.
constexpr int SeekFromBeginning = 0;
constexpr int SeekFromCurrent = 1;
constexpr int SeekFromEnd = 2;

/// An abstract byte stream with a position and a size.
class TStream
{
public:
    virtual ~TStream() = default;
    TStream() = default;
    TStream(const TStream&) = default;
    TStream& operator=(const TStream&) = default;

    /// Sets the logical size; the position does not pass it.
    virtual void SetSize(std::int64_t newSize) = 0;
    /// Copies up to count bytes from the position into buffer; gives the number copied.
    virtual std::int64_t Read(char* buffer, std::int64_t count) = 0;
    /// Writes count bytes at the position; gives count.
    virtual std::int64_t Write(const char* buffer, std::int64_t count) = 0;
    /// Moves the position relative to origin; gives the new position.
    virtual std::int64_t Seek(std::int64_t offset, int origin) = 0;
    /// The logical size.
    virtual std::int64_t Size() const = 0;
};

/// The in-memory output buffer; its storage grows and shrinks in steps of 30000 bytes.
class TOptStringStream final : public TStream
{
public:
    /// The step in which the capacity grows and shrinks.
    static constexpr std::int64_t CapacityStep = 30000;

    explicit TOptStringStream(std::string initial = {});

    /// The capacity kept for a size: the smallest multiple of 30000 not below n.
    static std::int64_t RoundCapacity(std::int64_t n);

    void SetSize(std::int64_t newSize) override;
    std::int64_t Read(char* buffer, std::int64_t count) override;
    /// A write that starts before the end cuts off whatever followed the written bytes.
    std::int64_t Write(const char* buffer, std::int64_t count) override
    {
        if (count < 0) {
            return 0;
        }
        const std::int64_t end = FPosition + count;
        const auto capacity = static_cast<std::int64_t>(FData.size());
        // The capacity is a multiple of the step: it stays while end lies in its last step.
        if (end > capacity || end <= capacity - CapacityStep) {
            Resize(RoundCapacity(end));
        }
        FSize = end;
        if (count > 0) {
            std::memcpy(FData.data() + FPosition, buffer, static_cast<std::size_t>(count));
        }
        FPosition = end;
        return count;
    }
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int64_t Size() const override { return FSize; }

    /// Reads up to count bytes into a new string.
    std::string ReadChars(std::int64_t count);
    /// Writes all of s; an empty s still makes the size equal to the position.
    void WriteChars(std::string_view s) { Write(s.data(), static_cast<std::int64_t>(s.size())); }
    /// The storage: its first Size() bytes are the content, its length is the capacity.
    const std::string& DataString() const { return FData; }
    std::int64_t Position() const { return FPosition; }
    /// Makes room for bytes of content at once, so that writes up to that size never move it.
    void Reserve(std::int64_t bytes);
    /// Hands the content over and leaves the stream empty, as SetSize(0) does.
    std::string TakeContent();

private:
    void Resize(std::int64_t newSize);

    std::string FData;
    std::int64_t FPosition = 0;
    std::int64_t FSize = 0;
};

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

struct TTagScan;

/// The quote still open after s when quote (or NUL for none) was open before it: outside values
/// either quote opens one, inside only the same quote closes it.
char QuoteAfter(std::string_view s, char quote);

/// The engine: optimizes the lines of one document into one output text.
class THTMLOptimizer : public THTMLParser
{
public:
    THTMLOptimizer();

    bool RemoveWhitespaces = false;
    bool MergeLine = false;
    bool RemoveQuotes = false;
    bool UseShortTags = false;
    bool RemoveComments = false;
    bool RemoveMetas = false;
    bool RemoveDocType = false;
    std::string Metas; // META names separated by semicolons

    std::span<const std::string_view> Lines;
    std::vector<std::string> Output;

    /// Optimizes all of Lines; afterwards Output holds exactly one item, the whole result.
    void Parse() override;

    /// Short tag names, quote removal and white-space reduction of one tag's text.
    std::string RewriteTag(std::string_view tag) const;
    /// The tag's text without the quotes around values that need none.
    static std::string RemoveAttrQuotes(std::string_view tag);
    /// True when an attribute value cannot stand without quotes.
    static bool NeedsQuotes(std::string_view value);
    /// The tag's text with its white space outside quoted values reduced.
    std::string ReduceTagSpaces(std::string_view tag) const;
    /// True when the tag's Name value is one of the names in Metas.
    bool MetaListed(std::string_view tag) const;
    /// s without every space that directly follows a space.
    static std::string CollapseSpaces(std::string_view s);
    /// Style-sheet text without its comments and, by the switches, its white space.
    std::string MinifyStyle(std::string_view s) const;
    /// True when s[i] (1-based) exists and is an ASCII letter, a digit, '#', '%', '.' or '@'.
    static bool IsStyleWordChar(std::string_view s, std::size_t i);

protected:
    void ReadLine(std::string_view& line) override;
    bool EndOfInput() override;
    void DoTag() override;
    void DoText() override;

    /// Writes a text run, or with isTag a finished tag with its brackets, by the switches; with
    /// quotedValues the tag's quoted values keep their indentation.
    void WriteText(std::string_view s, bool isTag, bool quotedValues = false);
    /// Appends one line's piece, without its indentation after a line break when asked.
    void WritePiece(std::string_view piece);
    /// Appends s unchanged.
    void WriteRaw(std::string_view s) { FBuffer.WriteChars(s); }

    bool InPreservedBlock() const
    {
        return FInPre || FInTextArea || FInScript || FInStyle || FInCfMail;
    }

    std::size_t FLineIndex = 0;
    bool FInPre = false;
    bool FInTextArea = false;
    bool FInScript = false;
    bool FInStyle = false;
    bool FInCfMail = false;
    bool FAfterBlockTag = false;
    char FLastChar = '\0';        // last byte of the last text run written
    std::int64_t FTextEndPos = 0; // buffer size right after the last text run, 0 for none
    std::string FEmptyCandidate;  // the last opening tag's name while nothing has followed it
    TOptStringStream FBuffer;

private:
    void DropSpaceAfterLastText();
    /// RewriteTag with the tag's name end and short name known; the view points into a buffer
    /// of this optimizer (or into tag) and holds until the next call.
    std::string_view
    RewriteTagInto(std::string_view tag, const TTagScan& scan, std::string_view shortName) const;
    void TrimSpacesBeforeBlockTag();
    void ReduceTagSpacesInto(std::string_view tag, std::string& result) const;

    // Buffers that live as long as the optimizer, so that text runs and tags cost no allocation.
    std::string FScratch; // WriteText
    std::string FTagText; // DoTag: the tag with its brackets
    std::string FTail;    // DropSpaceAfterLastText
    mutable std::string FRewriteName;
    mutable std::string FRewriteQuotes;
    mutable std::string FRewriteSpaces;
    mutable std::string FRewriteCollapsed;
};

} // namespace brv::engine

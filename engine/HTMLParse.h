#pragma once
// The scanner: cuts markup, delivered one line at a time, into text runs and tags that
// alternate strictly (text, tag, text, ..., text) and hands each piece to a virtual handler.
// It knows where a tag begins and ends and that a comment may hold '>'; nothing else.
// Strings are bytes; only '<', '>', '!', '/', '-' and the ASCII letters mean anything.

#include <string>
#include <string_view>

namespace brv::engine {

/// Base of the engine: scans lines into text runs and tags for a derived class's handlers.
class THTMLParser
{
public:
    THTMLParser();
    virtual ~THTMLParser() = default;
    THTMLParser(const THTMLParser&) = default;
    THTMLParser& operator=(const THTMLParser&) = default;

    /// Scans every line; returns when the input is exhausted or a handler sets FStop.
    virtual void Parse();

protected:
    /// Delivers the next input line, without its terminator. The view must stay valid until the
    /// next call.
    virtual void ReadLine(std::string_view& line);
    /// True when no line is left.
    virtual bool EndOfInput();
    /// Called for every complete tag; FTag holds it.
    virtual void DoTag() {}
    /// Called for every text run, also an empty one; FText holds it.
    virtual void DoText() {}

    bool FInTag = false;
    std::string FTag;  // the current tag without its '<' and '>'
    std::string FText; // the current text run
    std::string FLineEnd;
    bool FStop = false;

private:
    bool ScanLine(std::string_view line, bool& inComment);
    std::size_t ScanTagStart(std::string_view line, std::size_t pos, bool& inComment);
    void BeginTag(bool& inComment);
    void EndTag(bool& inComment);
};

} // namespace brv::engine

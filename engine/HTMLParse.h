#pragma once
// The scanner: cuts a page into text runs and tags that alternate strictly (text, tag, text, ...,
// text) and hands each piece to a virtual handler. It knows where a tag begins and ends and that a
// comment may hold '>'; nothing else. Strings are bytes; only '<', '>', '!', '/', '-' and the ASCII
// letters mean anything.

#include <string>
#include <string_view>

#include "engine/Vector.h"

namespace brv::engine {

/// text with every line break (CR LF, lone CR, lone LF) made one LF and, unless it is empty, an LF
/// at its end: text itself when it is so already, else a copy kept in storage.
std::string_view NormalizeBreaks(std::string_view text, std::string& storage);

/// Base of the engine: scans a page into text runs and tags for a derived class's handlers.
class THTMLParser
{
public:
    explicit THTMLParser(const TKernels& kernels);
    virtual ~THTMLParser() = default;
    THTMLParser(const THTMLParser&) = default;
    THTMLParser& operator=(const THTMLParser&) = delete;

    /// Scans the whole of text, which NormalizeBreaks gave. The views handed to the handlers
    /// point into it.
    void Parse(std::string_view text);

protected:
    /// Called for every complete tag; FTag holds it.
    virtual void DoTag() {}
    /// Called for every text run, also an empty one; FText holds it.
    virtual void DoText() {}

    const TKernels& FKernels;
    bool FInTag = false;
    std::string_view FTag;  // the current tag without its '<' and '>'; at the end, an open tag
    std::string_view FText; // the current text run
};

} // namespace brv::engine

#pragma once
// Which tokens of a page belong to SVG or MathML, as far as the extra reductions need to know:
// there a tag's case, its self-closing slash and CDATA sections mean something else, and the
// reductions leave everything as written. Names fold the case of ASCII letters only.

#include <string>
#include <string_view>
#include <vector>

namespace brv::engine {

/// A frame per open foreign element, and one per integration point, whose contents are HTML.
class TNamespaces
{
public:
    /// True inside SVG or MathML, outside their integration points.
    bool InForeign() const { return !FFrames.empty() && FFrames.back().Foreign; }
    /// True inside SVG or MathML, an integration point's HTML contents included.
    bool InAny() const { return !FFrames.empty(); }

    /// Follows a start tag (its text from '<' to '>'); true when its element is foreign.
    bool Start(std::string_view name, bool selfClosing, std::string_view tag);
    /// Follows an end tag; true when it belongs to a foreign element.
    bool End(std::string_view name);

private:
    struct TFrame
    {
        std::string Name;
        bool Foreign;
    };
    std::vector<TFrame> FFrames;
};

} // namespace brv::engine

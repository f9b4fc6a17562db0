#pragma once
// Style-sheet text reduced to what the CSS tokenizer makes of it: comments and the CDO/CDC
// markers gone, and white space kept only where it separates two tokens. Two style sheets that
// give the same reduced text give the same tokens.

#include <string>
#include <string_view>

namespace brv::verify {

/// The style sheet (or a style attribute's declarations) without what carries no meaning.
std::string NormalizeStyle(std::string_view css);

} // namespace brv::verify

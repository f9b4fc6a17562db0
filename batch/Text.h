#pragma once
// Byte-string helpers of the batch layer. Trimming removes bytes of value 32 or less at both
// ends; only the ASCII letters a-z fold to upper case; every other byte stays as it is.

#include <string>
#include <string_view>

namespace brv::batch {

/// text without the bytes of value 32 or less at both ends.
std::string_view TrimText(std::string_view text);

/// A text is blank when only bytes of value 32 or less are in it.
bool IsBlankText(std::string_view text);

/// text with a-z turned into A-Z.
std::string UpperAscii(std::string_view text);

} // namespace brv::batch

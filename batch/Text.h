#pragma once
// The batch layer's names for the shared byte helpers. Trimming removes bytes of value 32 or less
// at both ends; only the ASCII letters a-z fold to upper case; every other byte stays as it is.

#include <string>
#include <string_view>

#include "text/Ascii.h"

namespace brv::batch {

/// s without the bytes of value 32 or less at both ends.
inline std::string_view TrimText(std::string_view s)
{
    return text::TrimControls(s);
}

/// A text is blank when only bytes of value 32 or less are in it.
inline bool IsBlankText(std::string_view s)
{
    return text::IsOnlyControls(s);
}

/// s with a-z turned into A-Z.
inline std::string UpperAscii(std::string_view s)
{
    return text::UpperAscii(s);
}

} // namespace brv::batch

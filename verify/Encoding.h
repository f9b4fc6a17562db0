#pragma once
// The encoding of a page, as a browser would pick it before parsing, and the conversion of the
// page's bytes to the UTF-8 that the parser reads. Encoding names are iconv's; labels fold only
// their ASCII letters.

#include <string>
#include <string_view>

namespace brv::verify {

/// The iconv name of the encoding a page declares by a byte-order mark or by a META tag in its
/// first 1024 bytes; "UTF-8" for a page that declares none and is valid UTF-8, "WINDOWS-1252"
/// for one that declares none and is not.
std::string PageEncoding(std::string_view page);

/// The iconv name for an encoding label as pages write it ("gb2312", "latin1"); empty for a
/// label no browser knows.
std::string EncodingForLabel(std::string_view label);

/// The page's bytes as UTF-8, without the UTF-8 byte-order mark that a browser's decoder drops
/// (left in, the parser would read it as text before the DOCTYPE, and the page as quirks); a
/// byte that does not belong to the encoding gives U+FFFD.
std::string ToUtf8(std::string_view page, const std::string& encoding);

} // namespace brv::verify

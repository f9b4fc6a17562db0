#pragma once
// An element's attributes as the comparison takes them: in order, each as name="value", with the
// values that mean the same written alike and the attributes that only repeat a default left out.

#include <gumbo.h>
#include <string>
#include <string_view>

namespace brv::verify {

/// The element's attributes as text, ` a="x" b="y"`; name is the element's name.
std::string AttributesText(const GumboElement& element, std::string_view name);

/// The text with each run of white space made one space and none at either end.
std::string Collapsed(std::string_view s);

} // namespace brv::verify

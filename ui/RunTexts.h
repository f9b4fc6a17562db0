#pragma once
// The texts the batch run hands the window (warnings, the confirmation question, the status bar)
// come in the product's Chinese; the window shows them in its own language.

#include <string>

#include <QString>

namespace brv::ui {

/// text as the window shows it: each known phrase in the program's language, and the sizes of
/// the totals with the locale's decimal separator.
QString RunText(const std::string& text);

} // namespace brv::ui

#pragma once
// The language of the program's windows: the Chinese texts in the code are the source texts,
// and English comes from a translation. One language serves all windows of a process.

#include <string_view>

namespace brv::ui {

enum class TLanguage
{
    Chinese,
    English,
};

/// The language asked for: $BRV_LANG when set ("zh..." Chinese, anything else English), else the
/// stored choice when it is "zh" or "en", else the system locale (Chinese for "zh...", English
/// otherwise); stored "auto", and any value the program does not know, follow the locale.
TLanguage ChooseLanguage(std::string_view stored);

/// The language chosen by InstallLanguage (Chinese until then).
TLanguage ProgramLanguage();

/// Loads the translations of language, the program's and Qt's own dialogs', replacing those of
/// an earlier call; a missing translation file leaves those texts in their source language.
void InstallLanguage(TLanguage language);

} // namespace brv::ui

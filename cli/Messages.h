#pragma once
// What brv-cli says, in English or, when the locale asks for Chinese, in the product's Chinese.
// Each line is in one language; a path, mask or argument is shown in single quotes, with control
// bytes as '?'.

#include <string>
#include <string_view>

#include "batch/CommandLine.h"
#include "batch/FileItem.h"
#include "batch/RunRequest.h"
#include "settings/Registry.h"

namespace brv::cli {

/// The language of brv-cli's messages, rows and totals.
enum class TLanguage
{
    English,
    Chinese,
};

/// The language the locale asks for: the first set of LC_ALL, LC_MESSAGES and LANG; Chinese when
/// it starts with "zh".
TLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

/// text in single quotes, control bytes shown as '?'.
std::string Quote(std::string_view text);

/// text with every control byte but keep shown as '?': a name must not break a line of output,
/// nor send the terminal an escape sequence.
std::string Printable(std::string text, char keep = '\0');

/// What brv-cli says in one language.
struct TMessages
{
    TLanguage Language = TLanguage::English;

    std::string ArgumentError(const batch::TArgumentError& error) const;
    std::string NoPath() const;
    std::string EmptyPath() const;
    std::string SettingsTakesNoPath() const;
    std::string ForceWithoutRestore() const;
    std::string NotFound(const std::string& path) const;
    std::string NoMask() const;
    std::string InvalidMask(const std::string& masks) const;
    std::string OutputFolderFailed(const std::string& folder, batch::TFileError why) const;
    std::string OutputIsInput(const std::string& folder) const;
    std::string OutputOfFilter() const;
    std::string NoTerminal() const;
    std::string Question(bool file, const std::string& path, const std::string* backup) const;
    std::string LeftoversRemoved(int count) const;
    std::string CannotWrite() const;
    std::string SettingsFile(const std::string& path) const;
    /// Why the settings file at path was not read; empty when it was.
    std::string StoreProblem(settings::TStoreProblem problem, const std::string& path) const;
    /// Why a row is as it is, beyond its sizes, in this language; empty for a plain success.
    std::string Reason(const batch::TFileItem& item) const;
    /// What is wrong with the run's request.
    std::string RequestProblem(const batch::TRequestProblem& problem) const;
    std::string_view HeaderBefore() const;
    std::string_view HeaderAfter() const;
    std::string_view HeaderRatio() const;
    std::string_view HeaderFile() const;
    std::string_view Error() const;
    std::string_view Skipped() const;
    std::string RestoreNeedsFolder() const;
    /// Why a folder cannot be restored: 1 no folder, 2 not a backup folder, 3 a damaged manifest.
    std::string RestoreProblem(int problem, const std::string& folder) const;
    std::string RestoreWithoutManifest(const std::string& folder) const;
    std::string RestoreQuestion(int count, const std::string& backup, const std::string& run) const;
    std::string RestoreTotals(int restored,
                              int unchanged,
                              int changed,
                              int failed,
                              const std::string& before,
                              const std::string& after,
                              bool dryRun) const;
    std::string Totals(int compressed,
                       int failed,
                       int skipped,
                       const std::string& before,
                       const std::string& after,
                       const std::string& ratio,
                       bool dryRun) const;
};

} // namespace brv::cli

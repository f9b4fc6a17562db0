#pragma once
// brv-cli's words for the values a run hands over: a file's failure, why a page was left as it
// was, a row's note, a file error and a problem with the run's request.

#include <string>

#include "batch/FileItem.h"
#include "batch/RunRequest.h"
#include "cli/Messages.h"

namespace brv::cli {

/// A file error in a few words: "read-only file", "只读文件".
std::string FileErrorText(batch::TFileError error, TLanguage language);

/// Why a row is as it is, beyond its sizes; empty for a plain success. tsv and json rows take it
/// in English, whatever the locale.
std::string ReasonText(const batch::TFileItem& item, TLanguage language);

} // namespace brv::cli

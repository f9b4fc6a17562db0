#pragma once
// brv-cli --restore: puts the copies of a backup folder back over their files.

#include <span>
#include <string>

#include "cli/Cli.h"

namespace brv::cli {

/// brv-cli --restore BACKUP_FOLDER [-y] [--dry-run] [--force], program name first; the result
/// is the exit status, as for a run.
int RunRestore(std::span<const std::string> arguments, TConsole& console);

} // namespace brv::cli

#pragma once
// brv-cli --restore: puts the copies of a backup folder back over their files.

#include <span>
#include <string>

#include "cli/Cli.h"

namespace brv::cli {

/// What brv-cli --restore BACKUP_FOLDER [-y] [--dry-run] [--force] asks for.
struct TRestoreRequest
{
    std::string Folder;
    bool NoConfirm = false;
    bool DryRun = false;
    bool Force = false;
};

/// Puts the backup folder's copies back; the result is the exit status, as for a run.
int RunRestore(const TRestoreRequest& request, TConsole& console);

} // namespace brv::cli

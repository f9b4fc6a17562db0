#pragma once
// brv-cli --restore: puts the copies of a backup folder back over their files.

#include <span>
#include <string>

#include "batch/CommandLine.h"
#include "cli/Cli.h"
#include "cli/Messages.h"

namespace brv::cli {

/// What brv-cli --restore BACKUP_FOLDER [-y] [--dry-run] [--force] asks for.
struct TRestoreRequest
{
    std::string Folder;
    bool NoConfirm = false;
    bool DryRun = false;
    bool Force = false;
    batch::TOutputFormat Format = batch::TOutputFormat::Human;
};

/// Puts the backup folder's copies back; the result is the exit status, as for a run.
int RunRestore(const TRestoreRequest& request, TConsole& console, const TMessages& messages);

} // namespace brv::cli

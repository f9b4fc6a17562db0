// The run request's check and the names it gives the run's folders.

#include "batch/RunRequest.h"

#include <filesystem>

#include "batch/Run.h"
#include "settings/OptionsIO.h"
#include "text/Ascii.h"

namespace brv::batch {

namespace fs = std::filesystem;

void TRunRequest::TakeOptions(const settings::TProgramOptions& options)
{
    Switches = options.Switches;
    Backup = options.Backup;
    Verify = options.Verify;
}

std::string TRunRequest::BaseFolder() const
{
    std::string base = Path;
    if (OptimizeFile) {
        const std::size_t slash = base.rfind('/');
        base = slash == std::string::npos ? std::string(".") : base.substr(0, slash + 1);
    }
    while (base.size() > 1 && base.ends_with('/')) {
        base.pop_back();
    }
    return base;
}

std::optional<TRequestProblem> CheckRequest(const TRunRequest& request, IFileSystem& files)
{
    using enum TProblemKind;
    if (request.OptimizeFile) {
        if (text::IsOnlyControls(request.Path)) {
            return TRequestProblem{TRequestField::File, Blank, request.Path};
        }
        if (!files.FileExists(request.Path)) {
            return TRequestProblem{TRequestField::File, NotFound, request.Path};
        }
        return std::nullopt;
    }
    if (text::IsOnlyControls(request.Masks)) {
        return TRequestProblem{TRequestField::Mask, Blank, request.Masks};
    }
    if (!IsValidMaskList(request.Masks)) {
        return TRequestProblem{TRequestField::Mask, Invalid, request.Masks};
    }
    if (text::IsOnlyControls(request.Path)) {
        return TRequestProblem{TRequestField::Folder, Blank, request.Path};
    }
    if (!files.FolderExists(request.Path)) {
        return TRequestProblem{TRequestField::Folder, NotFound, request.Path};
    }
    return std::nullopt;
}

std::string BackupFolderBase(const TRunRequest& request)
{
    // Named from the absolute folder, so that "." or "site/.." give a sibling of the folder
    // and never a name inside it.
    std::error_code ec;
    std::string base = fs::absolute(request.BaseFolder(), ec).lexically_normal().string();
    while (!base.empty() && base.ends_with('/')) {
        base.pop_back();
    }
    // the root has no name to extend: its backups go to the folder ".bak" in it
    return base.empty() ? "/.bak" : base + ".bak";
}

std::string NextBackupFolder(const TRunRequest& request, IFileSystem& files)
{
    const std::string name = BackupFolderBase(request);
    std::string suffix;
    for (int n = 1; files.EntryExists(name + suffix); ++n) {
        suffix = std::to_string(n);
    }
    return name + suffix;
}

} // namespace brv::batch

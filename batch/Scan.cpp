// File selection: the run's file list in file or folder mode, and the walk through folders.

#include <algorithm>

#include "batch/Run.h"

namespace brv::batch {

void TBatchRun::BuildFileList()
{
    FFileList.clear();
    FListFailures.clear();
    FLeftoversRemoved = 0;
    const std::string& output = FRequest.OutputFolder;
    FOutputFolderId = output.empty() ? std::nullopt : FFiles.FolderIdOf(output);
    const std::string& path = FRequest.Path;
    if (FRequest.OptimizeFile) {
        FFileList.push_back(path); // its existence was checked when the run was asked for
        return;
    }
    FScanStack.clear();
    const std::string folder = path.ends_with('/') ? path : path + '/';
    ScanFolder(folder);
    FObserver.ScanProgress(folder, static_cast<int>(FFileList.size()), true);
}

void TBatchRun::ScanFolder(const std::string& folder)
{
    // A link back to a folder the walk is inside would lead round forever; links to folders
    // elsewhere are walked like any other folder.
    const std::optional<TFolderId> id = FFiles.FolderIdOf(folder);
    if (id && std::find(FScanStack.begin(), FScanStack.end(), *id) != FScanStack.end()) {
        return;
    }
    if (id && id == FOutputFolderId) {
        return; // the results of this run, or of an earlier one, are no pages to compress
    }
    const TFolderListing listing = FFiles.ListFolder(folder);
    if (listing.Error == TFileError::NotFound) {
        return; // vanished since its parent was listed: it holds no page any more
    }
    if (listing.Error != TFileError::None) {
        // its pages would be passed by unseen: the folder gets a failed row of its own instead
        const std::string name = folder.substr(0, folder.size() - 1);
        FListFailures[name] = listing.Error;
        FFileList.push_back(name);
        return;
    }
    if (id) {
        FScanStack.push_back(*id);
    }
    FObserver.ScanProgress(folder, static_cast<int>(FFileList.size()), false);
    for (const TFolderEntry& entry : listing.Entries) {
        if (!entry.IsFolder && IsTempFileName(entry.Name)) {
            // Left by a run that was killed: never the only copy of anything, since an original
            // is replaced only by the rename, and never a page to compress. One that a run
            // still writes stays.
            if (!FRequest.DryRun && FFiles.RemoveLeftoverTemp(folder + entry.Name)) {
                ++FLeftoversRemoved;
            }
        } else if (!entry.IsFolder && MatchesMaskList(entry.Name, FRequest.Masks)) {
            FFileList.push_back(folder + entry.Name);
        } else if (entry.IsFolder && FRequest.SubFolders) {
            ScanFolder(folder + entry.Name + '/');
        }
        // a stop request is taken between two entries: a large tree takes long to walk
        if (Stopped()) {
            break;
        }
    }
    if (id) {
        FScanStack.pop_back();
    }
}

} // namespace brv::batch

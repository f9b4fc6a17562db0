// File selection: the run's file list in file or folder mode, and the walk through folders.

#include <algorithm>

#include "batch/Run.h"

namespace brv::batch {

namespace {

const std::string ScanningText = "创建文件列表...      ";

} // namespace

void TBatchRun::BuildFileList()
{
    FFileList.clear();
    FListFailures.clear();
    FLeftoversRemoved = 0;
    FOutputFolderId = FOutputFolder.empty() ? std::nullopt : FFiles.FolderIdOf(FOutputFolder);
    if (FOptimizeFile) {
        FFileList.push_back(FPath); // its existence was checked when the run was asked for
        return;
    }
    FHost.SetStatusText(1, ScanningText);
    FHost.RepaintStatus();
    FScanStack.clear();
    ScanFolder(FPath.ends_with('/') ? FPath : FPath + '/');
    FHost.SetStatusText(1, "");
    FHost.RepaintStatus();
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
        FListFailures[name] =
            "cannot list the folder: " + std::string(DescribeFileError(listing.Error));
        FFileList.push_back(name);
        return;
    }
    if (id) {
        FScanStack.push_back(*id);
    }
    for (const TFolderEntry& entry : listing.Entries) {
        if (!entry.IsFolder && IsTempFileName(entry.Name)) {
            // Left by a run that was killed: never the only copy of anything, since an original
            // is replaced only by the rename, and never a page to compress. One that a run
            // still writes stays.
            if (!FDryRun && FFiles.RemoveLeftoverTemp(folder + entry.Name)) {
                ++FLeftoversRemoved;
            }
        } else if (!entry.IsFolder && MatchesMaskList(entry.Name, FMask)) {
            FFileList.push_back(folder + entry.Name);
        } else if (entry.IsFolder && FSubFolders) {
            ScanFolder(folder + entry.Name + '/');
        }
        // between two entries the host takes in Stop, a close request and its own events
        FHost.ProcessEvents();
        if (!FRunning || FCloseRequested) {
            break;
        }
    }
    if (id) {
        FScanStack.pop_back();
    }
}

} // namespace brv::batch

// Run control: the run from the file list to the totals, and the stop requests, which are taken
// in between files and folder entries.

#include "batch/Run.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace brv::batch {

TSummary SumResults(std::span<const TFileItem> items)
{
    TSummary summary;
    for (const TFileItem& item : items) {
        if (item.Success) {
            summary.TotalOld += item.OldSize;
            summary.TotalNew += item.NewSize;
            ++summary.Count;
        } else if (item.Skipped) {
            ++summary.Skipped;
        } else {
            ++summary.Failed;
        }
    }
    return summary;
}

TBatchRun::TBatchRun(TRunRequest request,
                     IRunObserver& observer,
                     const TStopToken& stop,
                     IFileSystem& files)
    : FRequest(std::move(request))
    , FObserver(observer)
    , FStop(stop)
    , FFiles(files)
{}

TRunEnd TBatchRun::RunOptimize()
{
    const bool backingUp = FRequest.BacksUp();
    FBackupFolder = backingUp ? ClaimBackupFolder() : GetBackupFolder();
    FManifest = backingUp ? std::make_unique<TManifestWriter>(FFiles, FBackupFolder, ManifestRun())
                          : nullptr;
    FResults.clear();
    FObserver.RunStarted();
    BuildFileList();
    if (!Stopped()) {
        ProcessFiles();
    }
    if (backingUp) {
        FFiles.RemoveEmptyFolder(FBackupFolder); // a run that copied nothing leaves no folder
    }
    TRunEnd end;
    end.Summary = SumResults(FResults);
    end.Listed = static_cast<int>(FFileList.size());
    end.Done = static_cast<int>(FResults.size());
    end.Stopped = Stopped();
    end.LeftoversRemoved = FLeftoversRemoved;
    end.BackupFolder = backingUp && FFiles.FolderExists(FBackupFolder) ? FBackupFolder : "";
    FObserver.RunFinished(end);
    return end;
}

void TBatchRun::ProcessFiles()
{
    FindSameFiles();
    const int count = static_cast<int>(FFileList.size());
    const int jobs = std::min(FRequest.Jobs, count);
    if (jobs > 1) {
        ProcessFilesInParallel(jobs);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<std::size_t>(i);
        FObserver.FileStarted(i, count, FFileList[index]);
        AddResult(index, OutcomeOf(index));
        if (Stopped()) {
            break;
        }
    }
}

// Workers take the files in list order and compress them; this thread tells the observer of
// each file and adds the rows in list order, exactly as a run with one worker does. A stop
// request lets no further file start; the files the workers already have in hand are finished
// and get their rows, so that no file is changed without its row.
void TBatchRun::ProcessFilesInParallel(int jobs)
{
    std::vector<std::optional<TFileItem>> outcomes(FFileList.size());
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t next = 0; // the first file no worker has taken yet
    bool stopped = false;
    const auto work = [&] {
        std::unique_lock lock(mutex);
        while (!stopped && next < FFileList.size()) {
            const std::size_t i = next++;
            lock.unlock();
            TFileItem outcome = OutcomeOf(i);
            lock.lock();
            outcomes[i] = std::move(outcome);
            finished.notify_all();
        }
    };
    std::vector<std::thread> workers;
    // however this function is left, no new file starts and every worker is joined
    struct TJoin
    {
        std::vector<std::thread>& Workers;
        std::mutex& Mutex;
        bool& Stopped;
        ~TJoin()
        {
            {
                const std::lock_guard lock(Mutex);
                Stopped = true;
            }
            for (std::thread& worker : Workers) {
                worker.join();
            }
        }
    } join{workers, mutex, stopped};
    for (int w = 0; w < jobs; ++w) {
        workers.emplace_back(work);
    }
    const auto addRow = [&](std::size_t i) {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return outcomes[i].has_value(); });
        TFileItem outcome = std::move(*outcomes[i]);
        lock.unlock();
        AddResult(i, std::move(outcome));
    };
    const int count = static_cast<int>(FFileList.size());
    for (std::size_t i = 0; i < FFileList.size(); ++i) {
        FObserver.FileStarted(static_cast<int>(i), count, FFileList[i]);
        addRow(i);
        if (Stopped()) {
            std::size_t taken = 0;
            {
                const std::lock_guard lock(mutex);
                stopped = true;
                taken = next;
            }
            for (std::size_t k = i + 1; k < taken; ++k) {
                FObserver.FileStarted(static_cast<int>(k), count, FFileList[k]);
                addRow(k);
            }
            break;
        }
    }
}

// A file reached twice in one run (a link beside its target, hard links) is compressed once, by
// its first entry in list order, whatever the number of workers: a second compression would
// read the first one's output, and which of two workers came first would decide the row.
void TBatchRun::FindSameFiles()
{
    FSameAs.assign(FFileList.size(), std::string());
    FSameAsSize.assign(FFileList.size(), -1);
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::size_t> first;
    for (std::size_t i = 0; i < FFileList.size(); ++i) {
        const std::optional<TFolderId> id = FFiles.FolderIdOf(FFileList[i]);
        if (!id) {
            continue; // it fails on its own when its turn comes
        }
        const auto [at, added] = first.emplace(std::make_pair(id->Device, id->Inode), i);
        if (!added) {
            FSameAs[i] = FFileList[at->second];
            // measured now: once the first entry is replaced, the size would depend on timing
            FSameAsSize[i] = QueryFileSize(FFiles, FFileList[i]);
        }
    }
}

TFileItem TBatchRun::OutcomeOf(std::size_t index)
{
    if (index < FSameAs.size() && !FSameAs[index].empty()) {
        TFileItem skipped = LeftItem(FFileList[index], FSameAsSize[index], TLeftReason::SameFile);
        skipped.SameAs = FSameAs[index];
        return skipped;
    }
    return CompressOne(FFileList[index]);
}

void TBatchRun::AddResult(std::size_t index, TFileItem item)
{
    FResults.push_back(std::move(item));
    FObserver.FileDone(static_cast<int>(index), FFileList[index], FResults.back());
}

} // namespace brv::batch

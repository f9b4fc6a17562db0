#pragma once
// What a run tells its host while it goes, and how the host asks it to stop. The run calls the
// observer on the thread it runs on; a host with a window of its own hands the events over to it.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "batch/FileItem.h"

namespace brv::batch {

/// The totals of a run's rows: the successful ones added up, the skipped and failed counted.
struct TSummary
{
    int Count = 0; // successful rows
    std::int64_t TotalOld = 0;
    std::int64_t TotalNew = 0;
    int Skipped = 0;
    int Failed = 0;
    bool operator==(const TSummary&) const = default;
};

/// Adds up the successful items and counts the skipped and the failed ones.
TSummary SumResults(std::span<const TFileItem> items);

/// How a run ended.
struct TRunEnd
{
    TSummary Summary;
    int Listed = 0;           // files in the run's list
    int Done = 0;             // rows given; fewer than Listed when the run was stopped
    bool Stopped = false;     // a stop request ended it before the last file
    int LeftoversRemoved = 0; // temporary files of killed runs that the walk removed
    std::string BackupFolder; // where the copies went; empty when none were made
};

/// Receives a run's events. Each has a default that does nothing.
class IRunObserver
{
public:
    virtual ~IRunObserver() = default;
    /// The run has begun; no row exists yet.
    virtual void RunStarted() {}
    /// The walk has entered folder and found found files so far; finished once it is over.
    virtual void ScanProgress(const std::string& /*folder*/, int /*found*/, bool /*finished*/) {}
    /// The file at index (from 0) of count is being compressed.
    virtual void FileStarted(int /*index*/, int /*count*/, const std::string& /*path*/) {}
    /// The row of the file at index, listed as path; in list order.
    virtual void FileDone(int /*index*/, const std::string& /*path*/, const TFileItem& /*item*/) {}
    /// The run is over; nothing follows.
    virtual void RunFinished(const TRunEnd& /*end*/) {}
};

/// A request to stop, shared by the host and the run: the run stops after the file in hand.
class TStopToken
{
public:
    void RequestStop() { FStop.store(true, std::memory_order_relaxed); }
    bool StopRequested() const { return FStop.load(std::memory_order_relaxed); }
    void Reset() { FStop.store(false, std::memory_order_relaxed); }

private:
    std::atomic<bool> FStop = false;
};

} // namespace brv::batch

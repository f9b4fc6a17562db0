#pragma once
// The observer of a window's run on the worker thread.

#include <QMetaObject>

#include "batch/RunEvents.h"
#include "ui/Main.h"

namespace brv::ui {

// The run's observer on the worker thread: each event goes to the window's thread as a queued
// call, in the order the run made them.
class TRunBridge final : public batch::IRunObserver
{
public:
    explicit TRunBridge(TMainForm& form)
        : FForm(form)
    {}

    void RunStarted() override
    {
        FScanShown = false;
        Post([this] { FForm.RunStarted(); });
    }
    void ScanProgress(const std::string&, int, bool finished) override
    {
        // the status says the list is being made, once, and not once per folder
        if (finished || !FScanShown) {
            FScanShown = true;
            Post([this, finished] { FForm.ScanProgress(finished); });
        }
    }
    void FileStarted(int index, int count, const std::string& path) override
    {
        Post([this, index, count, path] { FForm.FileStarted(index, count, path); });
    }
    void FileDone(int, const std::string&, const batch::TFileItem& item) override
    {
        Post([this, item] { FForm.AddResultItem(item); });
    }

    template <class TCall> void Post(TCall call)
    {
        QMetaObject::invokeMethod(&FForm, std::move(call), Qt::QueuedConnection);
    }

private:
    TMainForm& FForm;
    bool FScanShown = false;
};

} // namespace brv::ui

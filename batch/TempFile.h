#pragma once
// A temporary file held by the thread that writes it.

#include <string>

namespace brv::batch {

/// Keeps the lock of a temporary file and its place in the list that a second interrupt removes,
/// from construction (right after the file is made) to destruction (after its rename or
/// removal). Descriptor fd may then be closed on its own: the lock stays until this goes.
class TTempHold
{
public:
    TTempHold(const std::string& path, int fd);
    ~TTempHold();
    TTempHold(const TTempHold&) = delete;
    TTempHold& operator=(const TTempHold&) = delete;

private:
    int FLock = -1;
    int FSlot = -1;
};

} // namespace brv::batch

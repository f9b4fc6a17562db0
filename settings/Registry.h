#pragma once
// The settings store: a tree of keys holding named values, kept in one JSON file per user.
//
// A value is either text or a 32-bit signed number. Reading one kind as the other fails, and so
// does reading anything else the file holds under a value name. A missing text reads as empty
// text; a missing number fails. Key paths use "\" between names; a path that starts with "\" is
// taken from the root, any other from the current key.
//
// The file is read once, when the store is created, and only when it is a regular file (links
// followed) of at most MaxStoreSize bytes; a missing or unreadable file reads as an empty store,
// and creating keys never touches the disk. Writes change the store in memory and reach the file
// when the key is closed or the store is released, also after a refused write, so the writes before
// a refusal are kept. The file is replaced as a whole: the new content goes to a temporary file
// beside it, is flushed and renamed over the old one, so a crash or a full disk leaves either the
// old file or the new one. A file that cannot be parsed is renamed aside before a new one takes its
// place; a file that exists but cannot be read is never replaced.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace brv::settings {

/// Why a settings file that is there was not read. The store then starts empty and is never
/// written, so that what the file holds is not lost.
enum class TStoreProblem
{
    None,
    NotAFile,   // a folder, a pipe, a device, or a link to one
    TooLarge,   // more than MaxStoreSize bytes: no settings file is that large
    Unreadable, // no permission, or an input/output error
};

/// The largest settings file that is read.
inline constexpr std::int64_t MaxStoreSize = 16 * 1024 * 1024;

/// A failed store operation: a value that is missing or of another kind, or a refused write.
class TRegistryError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Asked before every write with the key path and the value name; false refuses the write, which
/// then fails and changes nothing. Tests set it; the program never does.
using TWriteGate = std::function<bool(const std::string& keyPath, const std::string& name)>;

/// Sets the write gate of every store of the process; an empty gate lets all writes through.
void SetWriteGate(TWriteGate gate);

/// The store of one settings file, with a current key (the root at first).
class TRegistry
{
public:
    /// The user's store at SettingsFilePath().
    TRegistry();
    /// The store kept in fileName.
    explicit TRegistry(std::filesystem::path fileName);
    /// Writes the file if anything was written since it was last written; never fails.
    ~TRegistry();
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    /// Makes key current; a missing key is created (in memory) when canCreate, else false and
    /// the current key stays.
    bool OpenKey(const std::string& key, bool canCreate);
    /// The current key's path from the root, without a leading "\".
    std::string CurrentPath() const;
    /// Makes the root current again and writes the file if anything was written; fails when the
    /// file cannot be replaced, and the old file then stays as it was.
    void CloseKey();

    /// The text value name, up to its first NUL; empty when missing; fails for another kind.
    std::string ReadString(const std::string& name) const;
    /// The number value name; fails when missing or of another kind.
    std::int32_t ReadInteger(const std::string& name) const;
    /// ReadInteger(name) != 0.
    bool ReadBool(const std::string& name) const;

    /// Stores text; fails, changing nothing, when the write is refused or the file could not be
    /// read.
    void WriteString(const std::string& name, const std::string& value);
    /// Stores a number; fails as WriteString does.
    void WriteInteger(const std::string& name, std::int32_t value);
    /// Stores 1 or 0; fails as WriteString does.
    void WriteBool(const std::string& name, bool value);
    /// Removes a value of any kind; false when there was none. Fails as WriteString does.
    bool DeleteValue(const std::string& name);

    /// The file the store lives in.
    const std::filesystem::path& FileName() const;
    /// Why the file was not read, when it is there but was not.
    TStoreProblem Problem() const;

private:
    struct TData;
    std::unique_ptr<TData> FData;
};

} // namespace brv::settings

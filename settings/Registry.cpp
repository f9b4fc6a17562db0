#include "settings/Registry.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "settings/OptionsIO.h"

namespace brv::settings {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

TWriteGate WriteGate;

// How the file looked when the store was created; it decides what a write may do to it.
enum class TFileState
{
    Missing,    // nothing there yet: a write creates it
    Loaded,     // parsed: a write replaces it
    Corrupt,    // not a store: a write first renames it aside
    Unreadable, // could not be read: writes are refused, so data we never saw is not replaced
};

std::string JoinPath(const std::vector<std::string>& names)
{
    std::string path;
    for (const std::string& name : names) {
        if (!path.empty()) {
            path += '\\';
        }
        path += name;
    }
    return path;
}

void AppendNames(std::vector<std::string>& names, const std::string& path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > start) { // "a\\b" and a trailing "\" add no empty names
            names.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
}

// Reads the open file to its end, but never more than one byte past MaxStoreSize.
bool ReadStore(int fd, std::string& text)
{
    char block[65536];
    while (text.size() <= static_cast<std::size_t>(MaxStoreSize)) {
        const ssize_t n = ::read(fd, block, sizeof block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0;
        }
        text.append(block, static_cast<std::size_t>(n));
    }
    return true;
}

std::string SystemMessage(int error)
{
    return std::error_code(error, std::generic_category()).message();
}

// A name beside file that no file has yet, for keeping an unparsable store.
fs::path CorruptName(const fs::path& file)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = file.string() + ".corrupt-" + stamp;
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 1; fs::exists(candidate, ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

void WriteAll(int fd, const std::string& text, const fs::path& file)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw TRegistryError("cannot write " + file.string() + ": " + SystemMessage(errno));
        }
        done += static_cast<std::size_t>(n);
    }
}

// Replaces file by text so that a reader sees either the old content or all of the new.
void ReplaceFile(const fs::path& file, const std::string& text)
{
    std::string temp = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        throw TRegistryError("cannot create a file beside " + file.string() + ": " +
                             SystemMessage(errno));
    }
    try {
        WriteAll(fd, text, temp);
        if (::fsync(fd) != 0) {
            throw TRegistryError("cannot flush " + temp + ": " + SystemMessage(errno));
        }
    } catch (...) {
        ::close(fd);
        ::unlink(temp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw TRegistryError("cannot close " + temp + ": " + SystemMessage(error));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        throw TRegistryError("cannot replace " + file.string() + ": " + SystemMessage(error));
    }
    // The rename itself lasts only once the folder is flushed too.
    const int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

} // namespace

struct TRegistry::TData
{
    fs::path FileName;
    TFileState FileState = TFileState::Missing;
    TStoreProblem Problem = TStoreProblem::None; // why a file that is there was not read
    json Keys = json::object();                  // key path -> object of value name -> value
    std::string Current;                         // path of the current key; empty for the root
    bool Dirty = false;                          // written since the file was last replaced

    void Load();
    bool KeyExists(const std::string& path) const;
    const json* FindValue(const std::string& name) const;
    std::string Serialize() const;
    void Flush();
    void Change(const std::string& name, std::optional<json> value);
    [[noreturn]] void Fail(const std::string& name, const char* what) const;
};

void TRegistry::TData::Load()
{
    // Opened without waiting, so that a pipe or a device under the name cannot hold the program;
    // its status is taken from the open file, so that what is read is what was looked at.
    const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // a file where a folder of its path belongs holds no settings file either
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        FileState = missing ? TFileState::Missing : TFileState::Unreadable;
        Problem = missing ? TStoreProblem::None : TStoreProblem::Unreadable;
        return;
    }
    struct stat st
    {};
    std::string text;
    Problem = ::fstat(fd, &st) != 0       ? TStoreProblem::Unreadable
              : !S_ISREG(st.st_mode)      ? TStoreProblem::NotAFile
              : st.st_size > MaxStoreSize ? TStoreProblem::TooLarge
              : ReadStore(fd, text)       ? TStoreProblem::None
                                          : TStoreProblem::Unreadable;
    ::close(fd);
    if (Problem == TStoreProblem::None && text.size() > static_cast<std::size_t>(MaxStoreSize)) {
        Problem = TStoreProblem::TooLarge; // it grew while it was read
    }
    if (Problem != TStoreProblem::None) {
        FileState = TFileState::Unreadable;
        return;
    }
    json parsed = json::parse(text, nullptr, false);
    bool isStore = parsed.is_object();
    if (isStore) {
        for (const auto& [path, values] : parsed.items()) {
            isStore = isStore && values.is_object();
        }
    }
    if (!isStore) {
        FileState = TFileState::Corrupt;
        return;
    }
    Keys = std::move(parsed);
    FileState = TFileState::Loaded;
}

bool TRegistry::TData::KeyExists(const std::string& path) const
{
    if (path.empty() || Keys.contains(path)) {
        return true;
    }
    // A key holding only sub-keys has no entry of its own in the file.
    const std::string prefix = path + '\\';
    for (const auto& [other, values] : Keys.items()) {
        if (other.compare(0, prefix.size(), prefix) == 0) {
            return true;
        }
    }
    return false;
}

const json* TRegistry::TData::FindValue(const std::string& name) const
{
    const auto key = Keys.find(Current);
    if (key == Keys.end()) {
        return nullptr;
    }
    const auto value = key->find(name);
    return value == key->end() ? nullptr : &*value;
}

std::string TRegistry::TData::Serialize() const
{
    json out = json::object();
    for (const auto& [path, values] : Keys.items()) {
        if (!path.empty() || !values.empty()) { // the root shows only when it holds values
            out[path] = values;
        }
    }
    // Keys that hold nothing and lie on the way to other keys are implied by those keys.
    for (auto it = out.begin(); it != out.end();) {
        const std::string prefix = it.key() + '\\';
        bool implied = false;
        if (it->empty()) {
            for (const auto& [other, values] : out.items()) {
                implied = implied || other.compare(0, prefix.size(), prefix) == 0;
            }
        }
        it = implied ? out.erase(it) : std::next(it);
    }
    // Texts that are not UTF-8 cannot be JSON strings; their stray bytes become U+FFFD.
    return out.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

void TRegistry::TData::Flush()
{
    std::error_code ec;
    fs::create_directories(FileName.parent_path(), ec);
    if (ec) {
        throw TRegistryError("cannot create " + FileName.parent_path().string() + ": " +
                             ec.message());
    }
    if (FileState == TFileState::Corrupt) {
        const fs::path aside = CorruptName(FileName);
        if (::rename(FileName.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
            throw TRegistryError("cannot keep " + FileName.string() +
                                 " aside: " + SystemMessage(errno));
        }
        FileState = TFileState::Missing;
    }
    ReplaceFile(FileName, Serialize());
    FileState = TFileState::Loaded;
    Dirty = false;
}

void TRegistry::TData::Change(const std::string& name, std::optional<json> value)
{
    // Refused before anything changes, so that the writes before it are all that gets stored.
    if (FileState == TFileState::Unreadable) {
        throw TRegistryError("not replacing " + FileName.string() + ", which could not be read");
    }
    if (WriteGate && !WriteGate(Current, name)) {
        throw TRegistryError("write of \"" + name + "\" refused");
    }
    json& key = Keys[Current];
    if (value) {
        key[name] = std::move(*value);
    } else {
        key.erase(name);
    }
    Dirty = true;
}

void TRegistry::TData::Fail(const std::string& name, const char* what) const
{
    throw TRegistryError("value \"" + name + "\" of key \"" + Current + "\" " + what);
}

void SetWriteGate(TWriteGate gate)
{
    WriteGate = std::move(gate);
}

TRegistry::TRegistry()
    : TRegistry(SettingsFilePath())
{}

TRegistry::TRegistry(fs::path fileName)
    : FData(std::make_unique<TData>())
{
    FData->FileName = std::move(fileName);
    FData->Load();
}

TRegistry::~TRegistry()
{
    // Releasing the store closes it: the writes made so far reach the file, also when a refused
    // write ended the work early. Nobody is left to tell of a failure here.
    if (FData->Dirty) {
        try {
            FData->Flush();
        } catch (const std::exception&) {
        }
    }
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    std::vector<std::string> names;
    if (key.empty() || key.front() != '\\') {
        AppendNames(names, FData->Current);
    }
    AppendNames(names, key);
    const std::string path = JoinPath(names);
    if (!FData->KeyExists(path)) {
        if (!canCreate) {
            return false;
        }
        FData->Keys[path] = json::object(); // in memory; it reaches the file with the next write
    }
    FData->Current = path;
    return true;
}

std::string TRegistry::CurrentPath() const
{
    return FData->Current;
}

void TRegistry::CloseKey()
{
    FData->Current.clear();
    if (FData->Dirty) {
        FData->Flush();
    }
}

std::string TRegistry::ReadString(const std::string& name) const
{
    const json* value = FData->FindValue(name);
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        FData->Fail(name, "is not text");
    }
    const std::string& text = value->get_ref<const std::string&>();
    return text.substr(0, text.find('\0'));
}

std::int32_t TRegistry::ReadInteger(const std::string& name) const
{
    const json* value = FData->FindValue(name);
    if (value == nullptr) {
        FData->Fail(name, "is missing");
    }
    constexpr std::int64_t Min = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Max = std::numeric_limits<std::int32_t>::max();
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(Max)) {
            return static_cast<std::int32_t>(number);
        }
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= Min && number <= Max) {
            return static_cast<std::int32_t>(number);
        }
    }
    FData->Fail(name, "is not a 32-bit number");
}

bool TRegistry::ReadBool(const std::string& name) const
{
    return ReadInteger(name) != 0;
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    FData->Change(name, json(value));
}

void TRegistry::WriteInteger(const std::string& name, std::int32_t value)
{
    FData->Change(name, json(value));
}

void TRegistry::WriteBool(const std::string& name, bool value)
{
    FData->Change(name, json(value ? 1 : 0));
}

bool TRegistry::DeleteValue(const std::string& name)
{
    if (FData->FindValue(name) == nullptr) {
        return false;
    }
    FData->Change(name, std::nullopt);
    return true;
}

const fs::path& TRegistry::FileName() const
{
    return FData->FileName;
}

TStoreProblem TRegistry::Problem() const
{
    return FData->Problem;
}

} // namespace brv::settings

#pragma once
// What the batch tests share: a real temporary folder, an observer that records what the run
// tells, runs of a request, and an in-memory file system that fails where it is told to.

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "batch/Run.h"

namespace brv::batch::test {

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TTempFolder
{
public:
    TTempFolder()
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "brv-batch-XXXXXX").string();
        FPath = ::mkdtemp(pattern.data());
    }
    ~TTempFolder()
    {
        // read-only entries that a test made must not stop the clean-up
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(FPath, ec);
             it != std::filesystem::recursive_directory_iterator();
             it.increment(ec)) {
            std::filesystem::permissions(it->path(),
                                         std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add |
                                             std::filesystem::perm_options::nofollow,
                                         ec);
        }
        std::filesystem::remove_all(FPath, ec);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    /// The folder's path, or a path below it.
    std::string Path(const std::string& below = {}) const
    {
        return below.empty() ? FPath : FPath + "/" + below;
    }
    /// Writes a file (and its folders) below the folder; returns its path.
    std::string Write(const std::string& below, const std::string& content) const
    {
        const std::filesystem::path path = Path(below);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::string Read(const std::string& below) const { return ReadWhole(Path(below)); }

    static std::string ReadWhole(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string FPath;
};

/// A chain of nested folders below root whose path passes the system's limit, with a page at its
/// bottom; made and removed through descriptors, since no call takes its whole path.
class TDeepFolder
{
public:
    TDeepFolder(const std::string& root, const std::string& page)
        : FRoot(root)
    {
        int folder = ::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const std::string name(200, 'd');
        for (std::size_t length = root.size(); length <= PATH_MAX; length += name.size() + 1) {
            ::mkdirat(folder, name.c_str(), 0755);
            const int next = ::openat(folder, name.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ::close(folder);
            folder = next;
            Path += "/" + name;
        }
        const int file = ::openat(folder, "deep.htm", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        [[maybe_unused]] const ssize_t written = ::write(file, page.data(), page.size());
        ::close(file);
        ::close(folder);
        Path = root + Path;
    }
    ~TDeepFolder() { RemoveBelow(::open(FRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }
    TDeepFolder(const TDeepFolder&) = delete;
    TDeepFolder& operator=(const TDeepFolder&) = delete;

    std::string Path; // the deepest folder, whose path is too long for the system

private:
    // Removes everything in the open folder, then closes it.
    static void RemoveBelow(int folder)
    {
        DIR* listing = ::fdopendir(folder);
        if (listing == nullptr) {
            return;
        }
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") {
                continue;
            }
            if (::unlinkat(folder, name.c_str(), 0) != 0) {
                RemoveBelow(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
                ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
            }
        }
        ::closedir(listing);
    }

    std::string FRoot;
};

/// An observer that keeps every row, the run's end and the order of the events, and can act
/// inside them: the place for a stop request or a change to the disk during a run.
class TRecordingObserver final : public IRunObserver
{
public:
    void RunStarted() override { Events.push_back("started"); }
    void ScanProgress(const std::string& folder, int found, bool finished) override
    {
        ++Scans;
        Events.push_back((finished ? "scanned " : "scan ") + std::to_string(found));
        if (OnScan) {
            OnScan(folder);
        }
    }
    void FileStarted(int index, int count, const std::string& /*path*/) override
    {
        Events.push_back("file " + std::to_string(index) + "/" + std::to_string(count));
        if (OnFileStarted) {
            OnFileStarted(index);
        }
    }
    void FileDone(int index, const std::string& /*path*/, const TFileItem& item) override
    {
        Events.push_back("done " + std::to_string(index));
        Rows.push_back(item);
        if (OnFileDone) {
            OnFileDone(index);
        }
    }
    void RunFinished(const TRunEnd& end) override
    {
        Events.push_back("finished");
        End = end;
    }

    std::vector<TFileItem> Rows;
    std::vector<std::string> Events; // "started", "scan N", "scanned N", "file I/N", "done I"
    int Scans = 0;
    std::optional<TRunEnd> End;
    std::function<void(const std::string&)> OnScan; // runs inside every ScanProgress
    std::function<void(int)> OnFileStarted;         // runs inside every FileStarted
    std::function<void(int)> OnFileDone;            // runs inside every FileDone
};

/// An in-memory file system: files and folders by path, with chosen operations failing.
class TFakeFiles final : public IFileSystem
{
public:
    void Add(const std::string& path, const std::string& content)
    {
        Files[path] = content;
        for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
             slash = path.find('/', slash + 1)) {
            Folders.insert(path.substr(0, slash));
        }
    }
    std::string ContentOf(const std::string& path) const
    {
        const auto it = Files.find(path);
        return it == Files.end() ? std::string("<missing>") : it->second;
    }

    std::int64_t FileSize(const std::string& path) override
    {
        const auto it = Files.find(path);
        return it == Files.end() ? (Folders.contains(path) ? 0 : -1)
                                 : static_cast<std::int64_t>(it->second.size());
    }
    bool FileExists(const std::string& path) override { return Files.contains(path); }
    bool FolderExists(const std::string& path) override { return Folders.contains(Strip(path)); }
    bool EntryExists(const std::string& path) override
    {
        return Files.contains(path) || Folders.contains(path);
    }
    TFolderListing ListFolder(const std::string& folder) override
    {
        const std::string prefix = Strip(folder) + "/";
        if (FailLists.contains(Strip(folder))) {
            return {TFileError::AccessDenied, {}};
        }
        if (!Folders.contains(Strip(folder))) {
            return {TFileError::NotFound, {}};
        }
        TFolderListing listing;
        for (const auto& [path, content] : Files) {
            if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos) {
                listing.Entries.push_back({path.substr(prefix.size()), false});
            }
        }
        for (const std::string& path : Folders) {
            if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos) {
                listing.Entries.push_back({path.substr(prefix.size()), true});
            }
        }
        return listing;
    }
    std::optional<TFolderId> FolderIdOf(const std::string&) override { return std::nullopt; }
    TReadResult ReadFile(const std::string& path) override
    {
        if (FailReads.contains(path)) {
            return {TFileError::AccessDenied, {}, {}};
        }
        if (ExhaustMemoryOn.contains(path)) {
            throw std::bad_alloc();
        }
        const auto it = Files.find(path);
        return it == Files.end() ? TReadResult{TFileError::NotFound, {}, {}}
                                 : TReadResult{TFileError::None, it->second, StampOf(path)};
    }
    TReplaceResult ReplaceFile(const std::string& path,
                               std::string_view content,
                               const std::optional<TFileStamp>& expected) override
    {
        if (FailWrites.contains(path)) {
            return {FailWrites[path], false};
        }
        if (expected && *expected != StampOf(path)) {
            return {TFileError::Changed, false};
        }
        Files[path] = std::string(content);
        ++Versions[path];
        return {TFileError::None, false};
    }
    TFileError CreateFolders(const std::string& folder) override
    {
        Add(Strip(folder) + "/.", "");
        Files.erase(Strip(folder) + "/.");
        return TFileError::None;
    }
    TFileError CreateFolder(const std::string& folder) override
    {
        if (EntryExists(Strip(folder))) {
            return TFileError::Exists;
        }
        return CreateFolders(folder);
    }
    TFileError RemoveEmptyFolder(const std::string& folder) override
    {
        const TFolderListing listing = ListFolder(folder);
        if (listing.Error != TFileError::None || !listing.Entries.empty()) {
            return TFileError::Exists;
        }
        Folders.erase(Strip(folder));
        return TFileError::None;
    }
    TFileError CopyFile(const std::string& from, const std::string& to) override
    {
        if (FailCopies) {
            return TFileError::NoSpace;
        }
        if (EntryExists(to)) {
            return TFileError::Exists;
        }
        Files[to] = Files.at(from);
        return TFileError::None;
    }
    TFileError AppendToFile(const std::string& path, std::string_view content) override
    {
        if (FailWrites.contains(path)) {
            return FailWrites[path];
        }
        Files[path] += content;
        return TFileError::None;
    }

    std::map<std::string, std::string> Files;
    std::set<std::string> Folders;
    std::set<std::string> FailReads;
    std::set<std::string> FailLists;       // these folders cannot be listed
    std::set<std::string> ExhaustMemoryOn; // reading these runs out of memory
    std::map<std::string, TFileError> FailWrites;
    bool FailCopies = false;

private:
    // A file's stamp changes with every replacement, as its modification time would.
    TFileStamp StampOf(const std::string& path)
    {
        return {0, 0, static_cast<std::int64_t>(Files[path].size()), Versions[path]};
    }

    std::map<std::string, std::int64_t> Versions;
    static std::string Strip(std::string path)
    {
        while (path.size() > 1 && path.ends_with('/')) {
            path.pop_back();
        }
        return path;
    }
};

/// Every reduction on; backups and the document check off, as the user's options start.
inline TRunRequest AllOn()
{
    TRunRequest request;
    request.Switches = {true, true, true, true, true, true, true, "Generator;ProgId"};
    request.Verify = false;
    return request;
}

/// What the engine makes of text with every reduction on.
inline std::string Optimized(const std::string& text)
{
    return OptimizePage(text, AllOn().Switches);
}

/// A small page that every reduction shortens.
inline const std::string SamplePage =
    "<html>\n<body>\n<p>  Hello   <strong>world</strong> </p>\n</body>\n</html>\n";

/// A request, its run and what the run told its observer; a new run for every request, as a
/// host makes one.
struct TRequestRun
{
    explicit TRequestRun(IFileSystem& files)
        : FFiles(files)
    {}

    TRecordingObserver Observer;
    TStopToken Stop;
    TRunRequest Request = AllOn();
    TOptimizer Optimizer = OptimizePage; // the engine entry of the next run
    std::unique_ptr<TBatchRun> Run;      // the last run made

    /// A new run of the request as it stands.
    TBatchRun& NewRun()
    {
        Run = std::make_unique<TBatchRun>(Request, Observer, Stop, FFiles);
        Run->FOptimizer = Optimizer;
        return *Run;
    }
    /// A whole run over the files of folder that match mask.
    TRunEnd RunFolder(const std::string& folder, const std::string& mask, bool subFolders)
    {
        Request.OptimizeFile = false;
        Request.Path = folder;
        Request.Masks = mask;
        Request.SubFolders = subFolders;
        return NewRun().RunOptimize();
    }
    /// A whole run over one file.
    TRunEnd RunFile(const std::string& path)
    {
        Request.OptimizeFile = true;
        Request.Path = path;
        return NewRun().RunOptimize();
    }

private:
    IFileSystem& FFiles;
};

/// A run over a real temporary folder "site".
struct TDiskRun : TRequestRun
{
    TDiskRun()
        : TRequestRun(DiskFileSystem())
    {}

    TTempFolder Folder;

    std::string Site(const std::string& below = {}) const
    {
        return Folder.Path(below.empty() ? "site" : "site/" + below);
    }
    void Write(const std::string& below, const std::string& content)
    {
        Folder.Write("site/" + below, content);
    }
    TRunEnd StartFolderRun(const std::string& mask, bool subFolders)
    {
        return RunFolder(Site(), mask, subFolders);
    }
    /// The row of one file below "site", compressed on its own.
    TFileItem ProcessFile(const std::string& below)
    {
        Request.OptimizeFile = true;
        Request.Path = Site(below);
        return NewRun().ProcessFile(Site(below));
    }
    /// The file list of a folder run, relative to "site".
    std::vector<std::string> ListFiles(const std::string& path, const std::string& mask, bool sub)
    {
        Request.OptimizeFile = false;
        Request.Path = path;
        Request.Masks = mask;
        Request.SubFolders = sub;
        NewRun().BuildFileList();
        std::vector<std::string> relative;
        for (const std::string& file : Run->FileList()) {
            relative.push_back(file.substr(Site().size() + 1));
        }
        return relative;
    }
};

/// A folder run over "/site" in a fake file system.
struct TFakeRun : TRequestRun
{
    TFakeRun()
        : TRequestRun(Files)
    {}

    TFakeFiles Files;

    TRunEnd FolderRun() { return RunFolder("/site", "*.htm", true); }
};

} // namespace brv::batch::test

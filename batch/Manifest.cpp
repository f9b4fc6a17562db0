/*
 * Turns runs and backed-up files into JSON Lines and back. ManifestRunLine and ManifestEntryLine
 * each give one newline-ended JSON object, and a path that is not UTF-8 is stored as lowercase hex
 * under a "-hex" key instead. ParseManifest demands the run line first and keeps every later line
 * that reads as an entry. TManifestWriter serializes Add calls under a mutex and puts the run line
 * before the first entry whose append succeeds.
 */
#include "batch/Manifest.h"

#include <ctime>
#include <nlohmann/json.hpp>

namespace brv::batch {

namespace {

// ordered: the switches keep the order of the option table
using json = nlohmann::ordered_json;

// The first line names the format, so that a restore never takes another file for a manifest.
constexpr const char* FormatKey = "brevitor-manifest";
constexpr int FormatVersion = 1;

// True when the text dumps without error: nlohmann's dump throws on invalid UTF-8 under its
// default strict handler, and that is the test.
bool IsUtf8(std::string_view text)
{
    try {
        static_cast<void>(json(text).dump());
        return true;
    } catch (const json::exception&) {
        return false;
    }
}

// Two lowercase digits per byte, high nibble first: byte 0xC3 gives "c3".
std::string ToHex(std::string_view bytes)
{
    static const char Digits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex.push_back(Digits[byte >> 4]);
        hex.push_back(Digits[byte & 0xf]);
    }
    return hex;
}

std::optional<std::string> FromHex(std::string_view hex)
{
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
    };
    // An odd length, or any digit outside 0-9 and a-f (uppercase included), gives none, so only
    // what ToHex writes reads back.
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}

void PutPath(json& object, const char* key, const std::string& path)
{
    if (IsUtf8(path)) {
        object[key] = path;
    } else {
        object[std::string(key) + "-hex"] = ToHex(path);
    }
}

std::optional<std::string> GetPath(const json& object, const char* key)
{
    // The plain key wins when it holds a string; otherwise the hex key is decoded, and bad hex
    // gives none rather than a wrong path.
    const auto text = object.find(key);
    if (text != object.end() && text->is_string()) {
        return text->get<std::string>();
    }
    const auto hex = object.find(std::string(key) + "-hex");
    if (hex != object.end() && hex->is_string()) {
        return FromHex(hex->get<std::string>());
    }
    return std::nullopt;
}

std::optional<TManifestRun> ReadRun(const json& line)
{
    // A parse failure, a non-object, a missing format key (read as 0) or another version each
    // refuse the line, and with it the whole manifest.
    if (!line.is_object() || line.value(FormatKey, 0) != FormatVersion) {
        return std::nullopt;
    }
    TManifestRun run;
    const std::optional<std::string> folder = GetPath(line, "folder");
    if (!folder) {
        return std::nullopt;
    }
    run.Folder = *folder;
    run.Time = line.value("time", std::string());
    if (const auto switches = line.find("switches");
        switches != line.end() && switches->is_object()) {
        for (const auto& [name, value] : switches->items()) {
            // A switch whose value is not a string is dropped, not refused.
            if (value.is_string()) {
                run.Switches.emplace_back(name, value.get<std::string>());
            }
        }
    }
    return run;
}

std::optional<TManifestEntry> ReadEntry(const json& line)
{
    if (!line.is_object()) {
        return std::nullopt;
    }
    const std::optional<std::string> path = GetPath(line, "path");
    const auto before = line.find("sha256-before");
    const auto after = line.find("sha256-after");
    if (!path || before == line.end() || !before->is_string() || after == line.end() ||
        !after->is_string()) {
        return std::nullopt;
    }
    TManifestEntry entry;
    entry.Path = *path;
    entry.Sha256Before = before->get<std::string>();
    entry.Sha256After = after->get<std::string>();
    // Sizes missing from the line read as -1.
    entry.SizeBefore = line.value("size-before", std::int64_t{-1});
    entry.SizeAfter = line.value("size-after", std::int64_t{-1});
    return entry;
}

} // namespace

std::string ManifestRunLine(const TManifestRun& run)
{
    json line = {{FormatKey, FormatVersion}};
    PutPath(line, "folder", run.Folder);
    line["time"] = run.Time;
    json switches = json::object();
    for (const auto& [name, value] : run.Switches) {
        switches[name] = value;
    }
    line["switches"] = switches;
    // The replace handler swaps invalid UTF-8 in the time or the switches for U+FFFD instead of
    // throwing.
    return line.dump(-1, ' ', false, json::error_handler_t::replace) + '\n';
}

std::string ManifestEntryLine(const TManifestEntry& entry)
{
    json line = json::object();
    PutPath(line, "path", entry.Path);
    line["size-before"] = entry.SizeBefore;
    line["size-after"] = entry.SizeAfter;
    line["sha256-before"] = entry.Sha256Before;
    line["sha256-after"] = entry.Sha256After;
    return line.dump() + '\n';
}

std::optional<TManifest> ParseManifest(std::string_view text)
{
    TManifest manifest;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // a line without its line break was cut short by a crash, and is not trusted
        if (end == std::string_view::npos) {
            break;
        }
        // Parsed without exceptions: a line that is not JSON becomes a discarded value, which is
        // no object, so ReadRun refuses it and ReadEntry skips it.
        const json line = json::parse(text.substr(0, end), nullptr, false);
        text.remove_prefix(end + 1);
        if (first) {
            std::optional<TManifestRun> run = ReadRun(line);
            if (!run) {
                return std::nullopt;
            }
            manifest.Run = std::move(*run);
            first = false;
        } else if (std::optional<TManifestEntry> entry = ReadEntry(line)) {
            manifest.Files.push_back(std::move(*entry));
        }
    }
    // Empty text, or text with no whole line, is no manifest.
    if (first) {
        return std::nullopt;
    }
    return manifest;
}

std::string ManifestTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32] = {};
    // The result is always 20 characters, such as 2026-12-13T05:50:00Z, well inside the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

TManifestWriter::TManifestWriter(IFileSystem& files, std::string backupFolder, TManifestRun run)
    : FFiles(files)
    , FPath(std::move(backupFolder) + '/' + std::string(ManifestName))
    , FRun(std::move(run))
{}

TFileError TManifestWriter::Add(const TManifestEntry& entry)
{
    // The lock spans the check of FStarted, the append and the update, so two workers never both
    // write the run line nor interleave their lines.
    const std::lock_guard<std::mutex> hold(FLock);
    std::string lines = FStarted ? std::string() : ManifestRunLine(FRun);
    lines += ManifestEntryLine(entry);
    // The run line and the entry go out in one append. A failed append is cut back by
    // AppendToFile, so FStarted stays false and the next Add writes the run line again.
    const TFileError error = FFiles.AppendToFile(FPath, lines);
    if (error == TFileError::None) {
        FStarted = true;
    }
    return error;
}

} // namespace brv::batch

/*
 * Builds every message brv-cli shows, each in English or Chinese according to the language held by
 * TMessages, and picks that language from the locale variables. Paths and arguments placed into
 * messages go through Printable, mostly by way of Quote, so control bytes show as '?'. Counts
 * arrive as numbers and sizes as already formatted strings, and are only joined. English texts
 * choose "file" or "files" by the count; Chinese texts have no plural. Switches over enums return
 * an empty string for a value they do not name, which callers such as StoredOptions read as
 * nothing to say.
 */
#include "cli/Messages.h"

#include <utility>

#include "cli/Reasons.h"

namespace brv::cli {

namespace {

// Every method chooses its text with this one test, so any language other than Chinese gets
// English.
bool Chinese(const TMessages& m)
{
    return m.Language == TLanguage::Chinese;
}

} // namespace

// The first variable that is set and non-empty decides, even when it names another language. For
// example, LC_ALL unset, LC_MESSAGES "C" and LANG "zh_CN.UTF-8" give English. Only a value
// starting with "zh" gives Chinese, and no variable set gives English.
TLanguage LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : {lcAll, lcMessages, lang}) {
        if (value != nullptr && *value != '\0') {
            return std::string_view(value).starts_with("zh") ? TLanguage::Chinese
                                                             : TLanguage::English;
        }
    }
    return TLanguage::English;
}

// Bytes below 0x20 and 0x7F become '?', except the keep character. Bytes from 0x80 up are kept, so
// UTF-8 names stay readable. Example: "a\tb" with keep '\n' becomes "a?b". The text is taken by
// value, and that copy is edited and returned.
std::string Printable(std::string text, char keep)
{
    for (char& c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 || byte == 0x7F) && c != keep) {
            c = '?';
        }
    }
    return text;
}

std::string Quote(std::string_view text)
{
    // Single quotes inside the text are not escaped; they show as they are between the outer
    // quotes.
    return "'" + Printable(std::string(text)) + "'";
}

std::string TMessages::ArgumentError(const batch::TArgumentError& error) const
{
    // The offending argument is quoted once here and placed in whichever wording the problem
    // picks.
    const std::string argument = Quote(error.Argument);
    const bool zh = Chinese(*this);
    switch (error.Problem) {
    case batch::TArgumentProblem::UnknownOption:
        return zh ? "未知选项 " + argument + "(见 brv-cli --help);未做任何事"
                  : "unknown option " + argument + " (see brv-cli --help); nothing was done";
    case batch::TArgumentProblem::BadValue:
        return zh ? "选项的值无效: " + argument + "(见 brv-cli --help);未做任何事"
                  : "invalid value in " + argument + " (see brv-cli --help); nothing was done";
    case batch::TArgumentProblem::MissingValue:
        return zh ? "选项 " + argument + " 缺少值;未做任何事"
                  : "option " + argument + " needs a value; nothing was done";
    case batch::TArgumentProblem::ExtraPath:
        return zh ? "只能指定一个路径,多余的是 " + argument +
                        "(以 - 开头的名称请写在 -- 之后);未做任何事"
                  : "one path only, and " + argument +
                        " is a second one (a name that starts with '-' goes after '--'); "
                        "nothing was done";
    case batch::TArgumentProblem::NoPath:
        // NoPath is reused, so this error has the same wording as the message RunCommand prints
        // itself when no path is given.
        return NoPath();
    }
    // Reached only for a value outside the named cases of the enum.
    return {};
}

std::string TMessages::NoPath() const
{
    return Chinese(*this) ? "未指定文件或文件夹(见 brv-cli --help)"
                          : "no file or folder given (see brv-cli --help)";
}

std::string TMessages::EmptyPath() const
{
    return Chinese(*this) ? "路径为空 ('');未做任何事" : "the path is empty (''); nothing was done";
}

std::string TMessages::SettingsTakesNoPath() const
{
    return Chinese(*this) ? "--settings 之后不能有路径" : "--settings takes no path";
}

std::string TMessages::ForceWithoutRestore() const
{
    return Chinese(*this) ? "--force 只能与 --restore 一起使用;未做任何事"
                          : "--force goes with --restore; nothing was done";
}

std::string TMessages::NotFound(const std::string& path) const
{
    return Chinese(*this) ? "文件不存在: " + Quote(path) + ";未做任何事"
                          : "no such file or folder: " + Quote(path) + "; nothing was done";
}

std::string TMessages::NoMask() const
{
    return Chinese(*this) ? "必须指定过滤: -m 后至少写一个过滤条件,如 -m'*.htm;*.html'"
                          : "no file mask: -m needs at least one, such as -m'*.htm;*.html'";
}

std::string TMessages::InvalidMask(const std::string& masks) const
{
    return Chinese(*this) ? "过滤无效: " + Quote(masks) + "(有 '[' 而没有对应的 ']')"
                          : "invalid mask " + Quote(masks) + " (a '[' without its ']')";
}

std::string TMessages::OutputFolderFailed(const std::string& folder, batch::TFileError why) const
{
    return (Chinese(*this) ? "无法创建输出文件夹 " : "cannot make the output folder ") +
           Quote(folder) + ": " + FileErrorText(why, Language);
}

std::string TMessages::OutputIsInput(const std::string& folder) const
{
    return Chinese(*this) ? "输出文件夹 " + Quote(folder) + " 就是页面所在的文件夹;未做任何事"
                          : "the output folder " + Quote(folder) +
                                " is the folder of the pages; nothing was done";
}

std::string TMessages::OutputOfFilter() const
{
    return Chinese(*this) ? "过滤(-)把结果写到标准输出,不能与 --output 或 --dry-run 同用"
                          : "the filter (-) writes to standard output; --output and --dry-run "
                            "are for a file or a folder";
}

std::string TMessages::NoTerminal() const
{
    return Chinese(*this) ? "没有可以询问确认的终端,未做任何事;加 -y 可不经询问运行"
                          : "no terminal to ask for confirmation on, so nothing was done; add -y "
                            "to run without the question";
}

std::string TMessages::Question(bool file, const std::string& path, const std::string* backup) const
{
    // With backup null, as when the run makes no backup copies, the second line says so instead of
    // naming a folder; the [y/N] prompt is added by the caller.
    if (Chinese(*this)) {
        return (file ? "压缩文件 " : "压缩文件在 ") + Quote(path) + " ?\n" +
               (backup != nullptr ? "备份文件夹是 " + Quote(*backup) : std::string("备份被禁止"));
    }
    return (file ? "Compress the file " : "Compress the files in ") + Quote(path) + "?\n" +
           (backup != nullptr ? "Backup copies go to " + Quote(*backup) + "."
                              : std::string("No backup copies are made."));
}

std::string TMessages::LeftoversRemoved(int count) const
{
    const std::string n = std::to_string(count);
    // The English text is singular for 1: "removed 1 temporary file left by a run that was
    // killed".
    return Chinese(*this) ? "已删除 " + n + " 个由被终止的运行留下的临时文件"
                          : "removed " + n + (count == 1 ? " temporary file" : " temporary files") +
                                " left by a run that was killed";
}

std::string TMessages::CannotWrite() const
{
    return Chinese(*this) ? "无法写出结果" : "cannot write the output";
}

std::string TMessages::SettingsFile(const std::string& path) const
{
    return (Chinese(*this) ? "设置文件: " : "settings file: ") + Printable(path);
}

std::string TMessages::StoreProblem(settings::TStoreProblem problem, const std::string& path) const
{
    const std::string file = Printable(path);
    const bool chinese = Chinese(*this);
    switch (problem) {
    // None breaks out to the empty result, which StoredOptions reads as nothing to tell. Each
    // other problem names the file, made printable, and says that the defaults are used.
    case settings::TStoreProblem::None:
        break;
    case settings::TStoreProblem::NotAFile:
        return chinese ? file + " 不是普通文件;使用默认设置运行,且从不写入它"
                       : file + " is not a regular file; running on the defaults, and it is "
                                "never written";
    case settings::TStoreProblem::TooLarge:
        return chinese ? file + " 大于 16 MB;使用默认设置运行,且从不写入它"
                       : file + " is larger than 16 MB; running on the defaults, and it is "
                                "never written";
    case settings::TStoreProblem::Unreadable:
        return chinese ? file + " 无法读取;使用默认设置运行,且从不写入它"
                       : file + " cannot be read; running on the defaults, and it is never "
                                "written";
    }
    return {};
}

std::string TMessages::Reason(const batch::TFileItem& item) const
{
    // Gives the reason in the console language; the observer also asks ReasonText for the English
    // form of the same item.
    return ReasonText(item, Language);
}

std::string TMessages::RequestProblem(const batch::TRequestProblem& problem) const
{
    switch (problem.Kind) {
    // Blank covers both an empty mask and an empty path, told apart by Field; NotFound and Invalid
    // carry the offending text.
    case batch::TProblemKind::Blank:
        return problem.Field == batch::TRequestField::Mask ? NoMask() : EmptyPath();
    case batch::TProblemKind::NotFound:
        return NotFound(problem.Text);
    case batch::TProblemKind::Invalid:
        return InvalidMask(problem.Text);
    }
    return {};
}

std::string_view TMessages::HeaderBefore() const
{
    // The header words are string literals, so the returned views stay valid for the whole
    // program.
    return Chinese(*this) ? "原始大小" : "before";
}

std::string_view TMessages::HeaderAfter() const
{
    return Chinese(*this) ? "压缩大小" : "after";
}

std::string_view TMessages::HeaderRatio() const
{
    return Chinese(*this) ? "比率" : "ratio";
}

std::string_view TMessages::HeaderFile() const
{
    return Chinese(*this) ? "文件" : "file";
}

std::string_view TMessages::Error() const
{
    return Chinese(*this) ? "错误" : "Error";
}

std::string_view TMessages::Skipped() const
{
    return Chinese(*this) ? "跳过" : "skipped";
}

std::string TMessages::Totals(int compressed,
                              int failed,
                              int skipped,
                              const std::string& before,
                              const std::string& after,
                              const std::string& ratio,
                              bool dryRun) const
{
    const auto n = [](int count) { return std::to_string(count); };
    if (Chinese(*this)) {
        return n(compressed) + (dryRun ? " 文件可压缩(试运行,未写入)," : " 文件已压缩,") +
               n(failed) + " 失败," + n(skipped) + " 跳过;原始大小: " + before +
               ";压缩大小: " + after + ";比率: " + ratio;
    }
    // Example: 1, 0, 2, "10 KB", "8 KB", "80%", not a dry run, gives "1 file compressed, 0 failed,
    // 2 skipped; 10 KB -> 8 KB (80%)". The size and ratio strings are used as given.
    return n(compressed) + (compressed == 1 ? " file" : " files") +
           (dryRun ? " would be compressed (dry run, nothing written), " : " compressed, ") +
           n(failed) + " failed, " + n(skipped) + " skipped; " + before + " -> " + after + " (" +
           ratio + ")";
}

std::string TMessages::RestoreNeedsFolder() const
{
    return Chinese(*this) ? "--restore 需要要还原的备份文件夹,例如 brv-cli --restore site.bak"
                          : "--restore needs the backup folder to put back, such as "
                            "brv-cli --restore site.bak";
}

std::string TMessages::RestoreProblem(int problem, const std::string& folder) const
{
    const bool zh = Chinese(*this);
    // The problem is a bare number: 1 is a missing folder, 2 a folder with neither a manifest nor
    // a .bak or .bakN name. Every other value, 0 included, reads as an unreadable manifest.
    switch (problem) {
    case 1:
        return zh ? "文件夹不存在: " + Quote(folder) + ";未还原任何文件"
                  : "there is no folder " + Quote(folder) + "; nothing was restored";
    case 2:
        return zh ? Quote(folder) +
                        " 不是备份文件夹:没有清单,名称也不以 .bak 或 .bakN 结尾;未还原任何文件"
                  : Quote(folder) + " is not a backup folder: it has no manifest and its name "
                                    "does not end in .bak or .bakN; nothing was restored";
    default:
        return zh ? Quote(folder) + " 中的清单无法读取;未还原任何文件"
                  : "the manifest in " + Quote(folder) + " cannot be read; nothing was restored";
    }
}

std::string TMessages::RestoreWithoutManifest(const std::string& folder) const
{
    // Warns before a restore that, without a manifest, the copies are matched by relative path
    // only.
    return Chinese(*this) ? Quote(folder) + " 没有清单(由旧版本创建):副本按相对路径还原,"
                                            "运行后改动过的文件也会被覆盖"
                          : Quote(folder) + " has no manifest (an older version made it): its "
                                            "copies go back by relative path, over files "
                                            "changed since the run too";
}

std::string
TMessages::RestoreQuestion(int count, const std::string& backup, const std::string& run) const
{
    if (Chinese(*this)) {
        return "将 " + std::to_string(count) + " 个文件从 " + Quote(backup) + " 还原到 " +
               Quote(run) + " ?";
    }
    // Example: 3, "site.bak", "site" gives "Put back 3 files from 'site.bak' into 'site'?"; with a
    // count of 1 it says "file".
    return "Put back " + std::to_string(count) + (count == 1 ? " file" : " files") + " from " +
           Quote(backup) + " into " + Quote(run) + "?";
}

std::string TMessages::RestoreTotals(int restored,
                                     int unchanged,
                                     int changed,
                                     int failed,
                                     const std::string& before,
                                     const std::string& after,
                                     bool dryRun) const
{
    const auto n = [](int count) { return std::to_string(count); };
    if (Chinese(*this)) {
        return n(restored) + (dryRun ? " 文件可还原(试运行,未写入)," : " 文件已还原,") +
               n(unchanged) + " 已是运行前的内容," + n(changed) + " 运行后已被改动," + n(failed) +
               " 失败;" + before + " -> " + after;
    }
    // Files already as before and files changed since the run are counted apart from the restored
    // ones. The English text is singular only when restored is 1, and the sizes are shown as
    // before -> after with no ratio.
    return n(restored) + (restored == 1 ? " file" : " files") +
           (dryRun ? " would be restored (dry run, nothing written), " : " restored, ") +
           n(unchanged) + " already as before, " + n(changed) + " changed since the run, " +
           n(failed) + " failed; " + before + " -> " + after;
}

} // namespace brv::cli

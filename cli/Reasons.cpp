/*
 * Turns what a run reports about one file into a line of text in English or Chinese. ReasonText is
 * the entry point. A failure wins over a reason the page was left alone, which in turn wins over a
 * note, so a row with several shows only the first. Each helper switches on one enum and hands a
 * pair of words to Say, which picks the language. None gives an empty string, which the report
 * takes as a plain success.
 */
#include "cli/Reasons.h"

namespace brv::cli {

namespace {

using batch::TFileError;
using batch::TLeftReason;
using batch::TStage;

// Both texts of one phrase, kept side by side at the point of use; the language is picked only
// when Say is called.
struct TWords
{
    const char* English;
    const char* Chinese;
};

// Any language but Chinese gets the English words.
std::string Say(const TWords& words, TLanguage language)
{
    return language == TLanguage::Chinese ? words.Chinese : words.English;
}

TWords ErrorWords(TFileError error)
{
    switch (error) {
    case TFileError::None:
        return {"no error", "没有错误"};
    case TFileError::NotFound:
        return {"file not found", "文件不存在"};
    case TFileError::AccessDenied:
        return {"access denied", "拒绝访问"};
    case TFileError::ReadOnly:
        return {"read-only file", "只读文件"};
    case TFileError::NotAFile:
        return {"not a regular file", "不是普通文件"};
    case TFileError::NoSpace:
        return {"no space left on the device", "磁盘空间不足"};
    case TFileError::IoError:
        return {"input/output error", "输入/输出错误"};
    case TFileError::Exists:
        return {"a file of that name already exists", "同名文件已存在"};
    case TFileError::NameTooLong:
        return {"path too long", "路径过长"};
    case TFileError::Changed:
        return {"changed during the run", "运行期间已被改动"};
    }
    // Reached only for a value that none of the cases above names, such as a number cast into the
    // enum.
    return {"unknown error", "未知错误"};
}

// A side of a difference in quotes, or "nothing" where that side has ended.
std::string Side(const std::string& side, TLanguage language)
{
    return side.empty() ? Say({"nothing", "(无)"}, language) : '"' + side + '"';
}

std::string Change(const verify::TDifference& d, TLanguage language)
{
    using enum verify::TDifferenceKind;
    // With Before "a" and After empty, sides reads "a" -> nothing, so a text that vanished does
    // not show as an empty pair of quotes.
    const std::string sides = Side(d.Before, language) + " -> " + Side(d.After, language);
    const std::string change = Say({"would change: ", "会改变: "}, language);
    const auto at = [&](const TWords& what) { return change + Say(what, language) + d.Path; };
    switch (d.Kind) {
    // Mode and Encoding show their two values bare, with no quotes and no path.
    case Mode:
        return change + Say({"rendering mode ", "渲染模式 "}, language) + d.Before + " -> " +
               d.After;
    case Encoding:
        return change + Say({"declared encoding ", "声明的编码 "}, language) + d.Before + " -> " +
               d.After;
    case Element:
        return at({"element at ", "元素 "}) + ": " + sides;
    case Attribute:
        return at({"attribute at ", "属性 "}) + ": " + sides;
    case Text:
        return at({"text at ", "文字 "}) + ": " + sides;
    case Comment:
        return at({"comment at ", "注释 "}) + ": " + sides;
    // Nesting and Size are checks that were skipped, not changes, and Before holds the depth or
    // the byte count. For example, Size with Before "5000000" reads: not checked: 5000000 bytes,
    // too large to parse.
    case Nesting:
        return Say({"not checked: elements nested ", "未检查: 元素嵌套 "}, language) + d.Before +
               Say({" deep", " 层"}, language);
    case Size:
        return Say({"not checked: ", "未检查: "}, language) + d.Before +
               Say({" bytes, too large to parse", " 字节,太大无法解析"}, language);
    case None:
        break;
    }
    return {};
}

std::string WithDetail(const TWords& words, const std::string& detail, TLanguage language)
{
    // The colon comes only with a detail: "optimizer failed" alone, or "optimizer failed: "
    // followed by the detail.
    return Say(words, language) + (detail.empty() ? std::string() : ": " + detail);
}

std::string FailureText(const batch::TFileFailure& failure, TLanguage language)
{
    const std::string error = FileErrorText(failure.Error, language);
    const std::string untouched = Say({"; left untouched", ";文件未改动"}, language);
    switch (failure.Stage) {
    case TStage::None:
        break;
    case TStage::List:
        return Say({"cannot list the folder: ", "无法列出文件夹: "}, language) + error;
    case TStage::Read:
    // Read and Write say only the file error, such as "access denied".
    case TStage::Write:
        return error;
    case TStage::Content:
        return Say({"holds NUL bytes (not 8-bit text)", "含有 NUL 字节(不是 8 位文本)"}, language) +
               untouched;
    case TStage::Optimize:
        return WithDetail({"optimizer failed", "压缩失败"}, failure.Detail, language);
    case TStage::Backup:
        return Say({"backup failed: ", "备份失败: "}, language) + error + untouched;
    case TStage::Manifest:
        return Say({"backup failed: manifest: ", "备份失败: 清单: "}, language) + error + untouched;
    case TStage::Copy:
        // Changed means the copy differs from the one the run made; any other error is reported as
        // a missing copy.
        return failure.Error == TFileError::Changed
                   ? Say({"backup copy changed since the run; not restored",
                          "备份副本在运行后被改动;未还原"},
                         language)
                   : Say({"backup copy missing; not restored", "备份副本缺失;未还原"}, language);
    case TStage::Other:
        return WithDetail({"failed", "失败"}, failure.Detail, language);
    }
    return {};
}

std::string LeftText(const batch::TFileItem& item, TLanguage language)
{
    const std::string left = Say({"left as it was: ", "保持原样: "}, language);
    switch (item.Left) {
    case TLeftReason::None:
        break;
    case TLeftReason::Check:
        return left + Change(item.Difference, language);
    case TLeftReason::SameFile:
        return left + Say({"the same file as ", "与此文件相同: "}, language) + item.SameAs;
    case TLeftReason::ChangedSinceRun:
        // There is no "left as it was" prefix here: the file was edited after the run, and the
        // restore declined to overwrite it.
        return Say({"changed since the run; not restored", "运行后已被改动;未还原"}, language);
    }
    return {};
}

std::string NoteText(batch::TFileNote note, TLanguage language)
{
    switch (note) {
    case batch::TFileNote::None:
        break;
    case batch::TFileNote::ReplacedInPlace:
        return Say({"replaced in place", "已就地改写"}, language);
    case batch::TFileNote::DeletedSinceRun:
        return Say({"deleted since the run", "运行后已被删除"}, language);
    case batch::TFileNote::AlreadyAsBefore:
        return Say({"already as before the run", "已是运行前的内容"}, language);
    }
    return {};
}

} // namespace

std::string FileErrorText(TFileError error, TLanguage language)
{
    return Say(ErrorWords(error), language);
}

std::string ReasonText(const batch::TFileItem& item, TLanguage language)
{
    // Stage None marks the absence of a failure, so FailureText is never reached with it from
    // here.
    if (item.Failure.Stage != TStage::None) {
        return FailureText(item.Failure, language);
    }
    if (item.Left != TLeftReason::None) {
        return LeftText(item, language);
    }
    return NoteText(item.Note, language);
}

} // namespace brv::cli

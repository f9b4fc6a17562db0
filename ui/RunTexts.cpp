/*
 * Turns what a run reports into the texts the window shows: warnings, the confirmation question,
 * status-bar texts, and each row's ratio and reason. Every word goes through
 * QCoreApplication::translate: status and question texts in the TRunTexts context, and per-file
 * reasons in the TReasonTexts context. ReasonText picks one of three sources in a fixed order: the
 * failure, then why the file was left, then its note. Each reason builder returns an empty text
 * for its None value, and the callers treat an empty text as nothing to show.
 */
#include "ui/RunTexts.h"

#include <cmath>

#include <QCoreApplication>

#include "settings/Registry.h"
#include "ui/ResultsList.h"

namespace brv::ui {

namespace {

using batch::TFileError;
using batch::TLeftReason;
using batch::TStage;

// The run's texts keep the blanks around them that the status bar and the boxes have always
// shown; only the words between are translated.
QString Run(const char* chinese)
{
    return QCoreApplication::translate("brv::ui::TRunTexts", chinese);
}

// A text with a count, whose English follows the count: "1 left as it was", "2 ... as they were".
QString RunCount(const char* chinese, int count)
{
    // The count fills %n and picks the translation's plural form for that number.
    return QCoreApplication::translate("brv::ui::TRunTexts", chinese, nullptr, count);
}

// Reasons use their own translation context, so a word shared with the status texts can be
// translated differently.
QString Why(const char* chinese)
{
    return QCoreApplication::translate("brv::ui::TReasonTexts", chinese);
}

QString Bytes(const std::string& text)
{
    return QString::fromStdString(text);
}

QString Blanks(int count)
{
    return QString(count, QLatin1Char(' '));
}

// A side of a difference in quotes, or "nothing" where that side has ended.
QString Side(const std::string& side)
{
    // An empty side shows the translated nothing-text without quotes, while a non-empty side is
    // quoted, so an empty side can be told from quotes around nothing.
    return side.empty() ? Why("(无)") : '"' + Bytes(side) + '"';
}

QString Change(const verify::TDifference& d)
{
    using enum verify::TDifferenceKind;
    // The quoted sides are used only by the element, attribute, text and comment cases, which also
    // name the path where the difference was found.
    const QString sides = Side(d.Before) + QStringLiteral(" -> ") + Side(d.After);
    const QString change = Why("压缩会改变");
    const auto at = [&](const char* what) {
        return change + Why(what) + Bytes(d.Path) + QStringLiteral(": ") + sides;
    };
    switch (d.Kind) {
    // Mode and encoding show both values bare, without quotes and without a path.
    case Mode:
        return change + Why("渲染模式 ") + Bytes(d.Before) + QStringLiteral(" -> ") +
               Bytes(d.After);
    case Encoding:
        return change + Why("声明的编码 ") + Bytes(d.Before) + QStringLiteral(" -> ") +
               Bytes(d.After);
    case Element:
        return at("元素 ");
    case Attribute:
        return at("属性 ");
    case Text:
        return at("文字 ");
    case Comment:
        return at("注释 ");
    case Nesting:
        // Nesting and Size report that the check was not done, not a change; Before holds the
        // depth or the byte count.
        return Why("未核对: ") + Why("元素嵌套 ") + Bytes(d.Before) + Why(" 层");
    case Size:
        return Why("未核对: ") + Bytes(d.Before) + Why(" 字节，太大无法解析");
    case None:
        break;
    }
    // Kind None, the only case left, gives an empty text.
    return {};
}

QString WithDetail(const QString& words, const std::string& detail)
{
    // The detail is added after ": " only when there is one, so an empty detail leaves just the
    // words.
    return detail.empty() ? words : words + QStringLiteral(": ") + Bytes(detail);
}

QString FailureText(const batch::TFileFailure& failure)
{
    const QString error = FileErrorText(failure.Error);
    const QString untouched = Why(";文件未改动");
    switch (failure.Stage) {
    case TStage::None:
        break;
    case TStage::List:
        return Why("无法列出文件夹: ") + error;
    case TStage::Read:
    case TStage::Write:
        // Read and write failures are the file error alone, with no stage words added.
        return error;
    case TStage::Content:
        return Why("含有 NUL 字节(不是 8 位文本)") + untouched;
    case TStage::Optimize:
        return WithDetail(Why("压缩失败"), failure.Detail);
    case TStage::Backup:
        return Why("备份失败: ") + error + untouched;
    case TStage::Manifest:
        return Why("备份失败: ") + Why("清单: ") + error + untouched;
    case TStage::Copy:
        // For a copy failure, only the Changed error gives the changed-copy text; every other
        // error gives the missing-copy text.
        return failure.Error == TFileError::Changed ? Why("备份副本在运行后被改动，未还原")
                                                    : Why("备份副本缺失，未还原");
    case TStage::Other:
        return WithDetail(Why("失败"), failure.Detail);
    }
    return {};
}

QString LeftText(const batch::TFileItem& item)
{
    switch (item.Left) {
    case TLeftReason::None:
        break;
    case TLeftReason::Check:
        return Why("保持原样: ") + Change(item.Difference);
    case TLeftReason::SameFile:
        return Why("保持原样: ") + Why("与此文件相同: ") + Bytes(item.SameAs);
    case TLeftReason::ChangedSinceRun:
        return Why("运行后已被改动，未还原");
    }
    return {};
}

QString NoteText(batch::TFileNote note)
{
    switch (note) {
    case batch::TFileNote::None:
        break;
    case batch::TFileNote::ReplacedInPlace:
        return Why("已就地改写");
    case batch::TFileNote::DeletedSinceRun:
        return Why("运行后已被删除");
    case batch::TFileNote::AlreadyAsBefore:
        return Why("已是运行前的内容");
    }
    return {};
}

// The rows the totals leave out, named only when there are any, so that a run where every page
// was compressed reads as it always has.
QString LeftAndFailedText(const batch::TSummary& summary)
{
    QString text;
    if (summary.Skipped > 0) {
        // The left-as-it-was count takes its plural form from RunCount, while the failed count is
        // filled in by arg() with one form.
        text += RunCount("；%n 个保持原样", summary.Skipped);
    }
    if (summary.Failed > 0) {
        text += Run("；%1 个失败").arg(summary.Failed);
    }
    return text;
}

} // namespace

QString WarningCaption()
{
    // The product name stays untranslated in every language.
    return QStringLiteral("Brevitor");
}

QString ConfirmCaption()
{
    return Run("确认") + Blanks(3);
}

QString WarningText(const batch::TRequestProblem& problem)
{
    using batch::TProblemKind;
    using batch::TRequestField;
    switch (problem.Field) {
    case TRequestField::File:
        // A blank field and any other problem kind get different texts, each followed by its own
        // number of spaces.
        return problem.Kind == TProblemKind::Blank ? Run("未指定文件") + Blanks(10)
                                                   : Run("文件不存在") + Blanks(8);
    case TRequestField::Mask:
        return problem.Kind == TProblemKind::Blank ? Run("必须指定过滤") + Blanks(10)
                                                   : Run("过滤无效") + Blanks(8);
    case TRequestField::Folder:
        return problem.Kind == TProblemKind::Blank ? Run("未指定文件夹") + Blanks(10)
                                                   : Run("文件夹不存在") + Blanks(8);
    }
    return {};
}

QString QuestionText(const batch::TRunRequest& request, const std::string& backupFolder)
{
    const QString ask =
        request.OptimizeFile ? Run("压缩文件") + Blanks(6) : Run("压缩文件在") + Blanks(8);
    const QString backup = request.Backup
                               ? QStringLiteral("\r\r") + Run("备份被允许") + QStringLiteral("\r") +
                                     Run("备份文件夹是") + Blanks(12) + Bytes(backupFolder)
                               : QStringLiteral("\r\r") + Run("备份被禁止") + Blanks(8);
    return ask + Bytes(request.Path) + QStringLiteral(" ?") + backup;
}

QString ScanningText()
{
    return Run("创建文件列表...") + Blanks(6);
}

QString ProcessingText(const std::string& path)
{
    return Run("压缩中") + Blanks(6) + Bytes(path) + QStringLiteral("...");
}

QString SummaryCountText(const batch::TSummary& summary, bool preview)
{
    // a preview writes nothing, so its count says what a run would do
    return QLatin1Char(' ') + QString::number(summary.Count) + QLatin1Char(' ') +
           (preview ? Run("文件可压缩") : Run("文件已压缩")) + Blanks(8);
}

QString SummaryTotalsText(const batch::TSummary& summary)
{
    // When nothing was read before, the ratio shows as 100% instead of dividing by zero.
    // Otherwise, 1500 after from 2000 before gives 75.
    const long double percent = summary.TotalOld == 0
                                    ? 100.0L
                                    : static_cast<long double>(summary.TotalNew) /
                                          static_cast<long double>(summary.TotalOld) * 100.0L;
    // std::nearbyint rounds in the current rounding mode, so the percentage is a whole number.
    return QLatin1Char(' ') + Run("原始大小:") + QLatin1Char(' ') + SizeText(summary.TotalOld) +
           QStringLiteral(";  ") + Run("压缩大小:") + Blanks(4) + SizeText(summary.TotalNew) +
           QStringLiteral(";  ") + Run("比率:") + Blanks(2) +
           QString::number(static_cast<long long>(std::nearbyint(percent))) + QLatin1Char('%') +
           LeftAndFailedText(summary);
}

QString StoreProblemText(settings::TStoreProblem problem)
{
    switch (problem) {
    case settings::TStoreProblem::None:
        break;
    case settings::TStoreProblem::NotAFile:
        return Run("设置文件不是普通文件,已使用默认设置");
    case settings::TStoreProblem::TooLarge:
        return Run("设置文件大于 16 MB,已使用默认设置");
    case settings::TStoreProblem::Unreadable:
        return Run("设置文件无法读取,已使用默认设置");
    }
    return {};
}

QString FileErrorText(TFileError error)
{
    switch (error) {
    case TFileError::None:
        return Why("没有错误");
    case TFileError::NotFound:
        return Why("文件不存在");
    case TFileError::AccessDenied:
        return Why("拒绝访问");
    case TFileError::ReadOnly:
        return Why("只读文件");
    case TFileError::NotAFile:
        return Why("不是普通文件");
    case TFileError::NoSpace:
        return Why("磁盘空间不足");
    case TFileError::IoError:
        return Why("输入/输出错误");
    case TFileError::Exists:
        return Why("同名文件已存在");
    case TFileError::NameTooLong:
        return Why("路径过长");
    case TFileError::Changed:
        return Why("运行期间已被改动");
    }
    // A value outside the listed errors gets the unknown-error text, not an empty one.
    return Why("未知错误");
}

QString ReasonText(const batch::TFileItem& item)
{
    // A failure hides any left reason or note, and a left reason hides the note.
    if (item.Failure.Stage != TStage::None) {
        return FailureText(item.Failure);
    }
    if (item.Left != TLeftReason::None) {
        return LeftText(item);
    }
    return NoteText(item.Note);
}

QString RatioText(const batch::TFileItem& item)
{
    // Skipped is checked before Success, and both literals stay in English in every language.
    if (item.Skipped) {
        return QStringLiteral("Skipped");
    }
    // Success shows the percentage from FormatPercent; any other row shows "Error".
    return item.Success ? Bytes(batch::FormatPercent(item.Ratio)) : QStringLiteral("Error");
}

} // namespace brv::ui

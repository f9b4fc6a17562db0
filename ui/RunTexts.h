#pragma once
// The window's words for what a run hands over: the problem with the user's choice, the
// confirmation question, the status bar's texts, and each row's failure, reason or note. The
// Chinese texts are the source texts; English comes from the translation.

#include <string>

#include <QString>

#include "batch/FileItem.h"
#include "batch/RunEvents.h"
#include "batch/RunRequest.h"
#include "settings/OptionsIO.h"

namespace brv::ui {

/// The caption of the warnings about the user's choice.
QString WarningCaption();
/// The caption of the confirmation question.
QString ConfirmCaption();
/// The warning about the request's problem.
QString WarningText(const batch::TRequestProblem& problem);
/// The question asked before a run; backupFolder is where the copies go when backups are on.
QString QuestionText(const batch::TRunRequest& request, const std::string& backupFolder);
/// Panel 1 while the walk makes the file list.
QString ScanningText();
/// Panel 1 while path is compressed.
QString ProcessingText(const std::string& path);
/// Panel 0 at the end of a run: " 2 文件已压缩        ", or " 2 文件可压缩        " after a
/// preview.
QString SummaryCountText(const batch::TSummary& summary, bool preview);
/// Panel 1 at the end of a run: the sizes before and after and the percentage, then how many
/// rows were left as they were and how many failed, when there are any.
QString SummaryTotalsText(const batch::TSummary& summary);
/// Why the settings file was not read; empty when it was.
QString StoreProblemText(settings::TStoreProblem problem);

/// A file error in a few words.
QString FileErrorText(batch::TFileError error);
/// Why a row is as it is beyond its sizes: its failure, why it was left, or its note; empty
/// for a plain success.
QString ReasonText(const batch::TFileItem& item);
/// The ratio column: the percentage, "Skipped" for a file left as it was, "Error" for a failed one.
QString RatioText(const batch::TFileItem& item);

} // namespace brv::ui

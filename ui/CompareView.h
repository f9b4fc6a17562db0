#pragma once
// The compare view: a page before and after compression side by side, what was removed marked on
// the left, what was added on the right, and above them the bytes saved per kind of change.

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "batch/FileItem.h"
#include "compare/PageDiff.h"
#include "settings/OptionsIO.h"

class QLabel;
class QPlainTextEdit;

namespace brv::ui {

/// The background of removed text on the left and of added text on the right.
QColor RemovedColor();
QColor AddedColor();

class TCompareView : public QWidget
{
    Q_OBJECT

public:
    /// Makes the page after from the page before; it runs on a worker thread.
    using TMakeAfter = std::function<std::string(const std::string& before)>;

    /// A window of its own showing the two pages; fileName names the page in the title. The
    /// pages are compared on a worker thread; until then the view says it is comparing.
    TCompareView(const QString& fileName,
                 std::string before,
                 std::string after,
                 QWidget* parent = nullptr);
    /// The same, with the page after made on the worker too: compressing a large page takes
    /// as long as comparing it.
    TCompareView(const QString& fileName,
                 std::string before,
                 TMakeAfter makeAfter,
                 QWidget* parent = nullptr);

    /// Whether the comparison has ended and the panes show the pages with their marks.
    bool Compared() const { return FCompared; }
    /// The comparison; empty until Compared().
    const compare::TPageDiff& Diff() const { return FDiff; }

signals:
    /// The comparison has ended and the panes show it.
    void ComparisonShown();

private:
    // What the worker hands back: the page after and the comparison.
    struct TComparison
    {
        std::shared_ptr<const std::string> After;
        compare::TPageDiff Diff;
    };

    QPlainTextEdit* AddPane(QLabel* caption, QWidget* column);
    void ShowComparison(const TComparison& comparison);
    QString SavingsText() const;
    void FollowScrolling(QPlainTextEdit* leader, QPlainTextEdit* follower);

    // Shared with the worker, which may outlive a view closed while it works.
    std::shared_ptr<const std::string> FBefore;
    std::shared_ptr<const std::string> FAfter;
    compare::TPageDiff FDiff;
    bool FCompared = false;
    QLabel* FSavings = nullptr;
    QLabel* FAfterCaption = nullptr;
    QPlainTextEdit* FBeforeText = nullptr;
    QPlainTextEdit* FAfterText = nullptr;
    bool FFollowing = false; // one pane is moving the other
};

/// Opens the compare view of a row: the file as it is now beside what the switches make of it,
/// or, when the run replaced it, its backup copy beside the file. Tells the user when a file
/// cannot be read.
void OpenCompareView(const batch::TFileItem& item,
                     const engine::TSwitches& options,
                     const std::string& backupCopy,
                     QWidget* owner);

} // namespace brv::ui

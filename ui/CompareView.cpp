#include "ui/CompareView.h"

#include <optional>

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include "batch/Files.h"
#include "batch/Run.h"
#include "ui/MessageBox.h"
#include "ui/RunTexts.h"

namespace brv::ui {

namespace {

QString Bytes(std::int64_t count)
{
    return QLocale().toString(static_cast<qlonglong>(count));
}

// A page's bytes as text; ranges start and end at ASCII bytes, so no piece splits a character.
QString PieceText(const std::string& page, std::size_t begin, std::size_t end)
{
    return QString::fromUtf8(page.data() + begin, static_cast<qsizetype>(end - begin));
}

// Shows a page with its ranges marked in color.
void FillPane(QPlainTextEdit& text,
              const std::string& page,
              const std::vector<compare::TRange>& ranges,
              const QColor& color)
{
    // a removed or added line break is marked with a visible sign: its background would not show
    const auto markedText = [&page](std::size_t begin, std::size_t end) {
        return PieceText(page, begin, end).replace(QLatin1Char('\n'), QStringLiteral("\u21B5\n"));
    };
    QTextCharFormat plain;
    QTextCharFormat marked;
    marked.setBackground(color);
    QTextCursor cursor(text.document());
    cursor.beginEditBlock();
    std::size_t done = 0;
    for (const compare::TRange& range : ranges) {
        cursor.insertText(PieceText(page, done, range.Begin), plain);
        cursor.insertText(markedText(range.Begin, range.End), marked);
        done = range.End;
    }
    cursor.insertText(PieceText(page, done, page.size()), plain);
    cursor.endEditBlock();
    text.moveCursor(QTextCursor::Start);
}

} // namespace

QColor RemovedColor()
{
    return {255, 200, 200};
}

QColor AddedColor()
{
    return {190, 240, 190};
}

TCompareView::TCompareView(const QString& fileName,
                           std::string before,
                           std::string after,
                           QWidget* parent)
    : TCompareView(
          fileName,
          std::move(before),
          [after = std::make_shared<const std::string>(std::move(after))](const std::string&) {
              return *after;
          },
          parent)
{}

TCompareView::TCompareView(const QString& fileName,
                           std::string before,
                           TMakeAfter makeAfter,
                           QWidget* parent)
    : QWidget(parent, Qt::Window)
    , FBefore(std::make_shared<const std::string>(std::move(before)))
    , FAfter(std::make_shared<const std::string>())
{
    setWindowTitle(tr("比较 - %1").arg(fileName));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 600);

    auto* layout = new QVBoxLayout(this);
    FSavings = new QLabel(tr("正在比较..."), this);
    FSavings->setObjectName(QStringLiteral("SavingsLabel"));
    FSavings->setWordWrap(true);
    layout->addWidget(FSavings);

    auto* panes = new QHBoxLayout;
    layout->addLayout(panes, 1);
    auto* left = new QWidget(this);
    auto* right = new QWidget(this);
    panes->addWidget(left);
    panes->addWidget(right);
    const QString beforeCaption =
        tr("压缩前 (%1 字节)").arg(Bytes(static_cast<std::int64_t>(FBefore->size())));
    FBeforeText = AddPane(new QLabel(beforeCaption, left), left);
    FAfterCaption = new QLabel(tr("压缩后 (%1 字节)").arg(QStringLiteral("...")), right);
    FAfterText = AddPane(FAfterCaption, right);
    FBeforeText->setObjectName(QStringLiteral("BeforeText"));
    FAfterText->setObjectName(QStringLiteral("AfterText"));
    FollowScrolling(FBeforeText, FAfterText);
    FollowScrolling(FAfterText, FBeforeText);

    // A multi-megabyte page takes long to compress and compare: the window stays responsive
    // meanwhile. The worker holds its own share of the page, and the watcher is the view's
    // child, so a view closed before the worker ends takes the watcher along and the result
    // lands nowhere.
    auto* watcher = new QFutureWatcher<TComparison>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        ShowComparison(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run([before = FBefore, make = std::move(makeAfter)] {
        auto after = std::make_shared<const std::string>(make(*before));
        compare::TPageDiff diff = compare::DiffPages(*before, *after);
        return TComparison{std::move(after), std::move(diff)};
    }));
}

QPlainTextEdit* TCompareView::AddPane(QLabel* caption, QWidget* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    auto* text = new QPlainTextEdit(column);
    text->setReadOnly(true);
    // a compressed page is often one long line; it wraps anywhere rather than scroll sideways
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setFont(QFont(QStringLiteral("monospace")));
    layout->addWidget(text, 1);
    return text;
}

void TCompareView::ShowComparison(const TComparison& comparison)
{
    FAfter = comparison.After;
    FDiff = comparison.Diff;
    FCompared = true;
    FAfterCaption->setText(
        tr("压缩后 (%1 字节)").arg(Bytes(static_cast<std::int64_t>(FAfter->size()))));
    FSavings->setText(SavingsText());
    FillPane(*FBeforeText, *FBefore, FDiff.Removed, RemovedColor());
    FillPane(*FAfterText, *FAfter, FDiff.Added, AddedColor());
    emit ComparisonShown();
}

QString TCompareView::SavingsText() const
{
    using compare::TSaving;
    const std::pair<TSaving, QString> kinds[] = {
        {TSaving::WhiteSpace, tr("空白")},
        {TSaving::Quotes, tr("引号")},
        {TSaving::Comments, tr("注释")},
        {TSaving::Tags, tr("标签")},
        {TSaving::Meta, QStringLiteral("META")},
        {TSaving::DocType, QStringLiteral("DOCTYPE")},
        {TSaving::Other, tr("其它")},
    };
    QStringList parts;
    for (const auto& [kind, name] : kinds) {
        if (FDiff.SavedBy(kind) != 0) {
            parts.append(tr("%1 %2 字节").arg(name, Bytes(FDiff.SavedBy(kind))));
        }
    }
    if (parts.isEmpty()) {
        return tr("两边相同。");
    }
    return tr("节省: %1").arg(parts.join(QStringLiteral(", ")));
}

// The two pages differ in length, so the panes scroll in proportion rather than line by line.
void TCompareView::FollowScrolling(QPlainTextEdit* leader, QPlainTextEdit* follower)
{
    QScrollBar* from = leader->verticalScrollBar();
    QScrollBar* to = follower->verticalScrollBar();
    connect(from, &QScrollBar::valueChanged, to, [this, from, to](int value) {
        // the follower's own move must not steer the leader back by its rounding
        if (from->maximum() > 0 && !FFollowing) {
            FFollowing = true;
            const double share = static_cast<double>(value) / from->maximum();
            to->setValue(static_cast<int>(share * to->maximum() + 0.5));
            FFollowing = false;
        }
    });
}

namespace {

// The file's content, or none after telling the user why it cannot be read.
std::optional<std::string> ReadOrSay(const std::string& path, QWidget* owner)
{
    batch::TReadResult read = batch::DiskFileSystem().ReadFile(path);
    if (read.Error == batch::TFileError::None) {
        return std::move(read.Content);
    }
    TMessageBox::Warning(owner,
                         QStringLiteral("Brevitor"),
                         TCompareView::tr("无法读取 %1: %2")
                             .arg(QString::fromStdString(path), FileErrorText(read.Error)));
    return std::nullopt;
}

} // namespace

void OpenCompareView(const batch::TFileItem& item,
                     const engine::TSwitches& options,
                     const std::string& backupCopy,
                     QWidget* owner)
{
    const std::string path = item.FilePath + '/' + item.FileName;
    std::optional<std::string> now = ReadOrSay(path, owner);
    if (!now) {
        return;
    }
    const QString name = QString::fromStdString(item.FileName);
    TCompareView* view = nullptr;
    if (backupCopy.empty()) {
        view = new TCompareView(
            name,
            std::move(*now),
            [options](const std::string& before) { return batch::OptimizePage(before, options); },
            owner);
    } else {
        // the run replaced the file: its copy holds it as it was
        std::optional<std::string> copy = ReadOrSay(backupCopy, owner);
        if (!copy) {
            return;
        }
        view = new TCompareView(name, std::move(*copy), std::move(*now), owner);
    }
    view->show();
}

} // namespace brv::ui

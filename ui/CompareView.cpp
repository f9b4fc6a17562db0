#include "ui/CompareView.h"

#include <optional>

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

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
    : QWidget(parent, Qt::Window)
    , FBefore(std::move(before))
    , FAfter(std::move(after))
    , FDiff(compare::DiffPages(FBefore, FAfter))
{
    setWindowTitle(tr("比较 - %1").arg(fileName));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(900, 600);

    auto* layout = new QVBoxLayout(this);
    auto* savings = new QLabel(SavingsText(), this);
    savings->setObjectName(QStringLiteral("SavingsLabel"));
    savings->setWordWrap(true);
    layout->addWidget(savings);

    auto* panes = new QHBoxLayout;
    layout->addLayout(panes, 1);
    auto* left = new QWidget(this);
    auto* right = new QWidget(this);
    panes->addWidget(left);
    panes->addWidget(right);
    const QString beforeCaption =
        tr("压缩前 (%1 字节)").arg(Bytes(static_cast<std::int64_t>(FBefore.size())));
    const QString afterCaption =
        tr("压缩后 (%1 字节)").arg(Bytes(static_cast<std::int64_t>(FAfter.size())));
    QPlainTextEdit* beforeText =
        AddPane(beforeCaption, FBefore, FDiff.Removed, RemovedColor(), left);
    QPlainTextEdit* afterText = AddPane(afterCaption, FAfter, FDiff.Added, AddedColor(), right);
    beforeText->setObjectName(QStringLiteral("BeforeText"));
    afterText->setObjectName(QStringLiteral("AfterText"));
    FollowScrolling(beforeText, afterText);
    FollowScrolling(afterText, beforeText);
}

QPlainTextEdit* TCompareView::AddPane(const QString& caption,
                                      const std::string& page,
                                      const std::vector<compare::TRange>& ranges,
                                      const QColor& color,
                                      QWidget* column)
{
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(caption, column));
    auto* text = new QPlainTextEdit(column);
    text->setReadOnly(true);
    // a compressed page is often one long line; it wraps anywhere rather than scroll sideways
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    text->setFont(QFont(QStringLiteral("monospace")));
    layout->addWidget(text, 1);

    // a removed or added line break is marked with a visible sign: its background would not show
    const auto markedText = [&page](std::size_t begin, std::size_t end) {
        return PieceText(page, begin, end).replace(QLatin1Char('\n'), QStringLiteral("\u21B5\n"));
    };
    QTextCharFormat plain;
    QTextCharFormat marked;
    marked.setBackground(color);
    QTextCursor cursor(text->document());
    cursor.beginEditBlock();
    std::size_t done = 0;
    for (const compare::TRange& range : ranges) {
        cursor.insertText(PieceText(page, done, range.Begin), plain);
        cursor.insertText(markedText(range.Begin, range.End), marked);
        done = range.End;
    }
    cursor.insertText(PieceText(page, done, page.size()), plain);
    cursor.endEditBlock();
    text->moveCursor(QTextCursor::Start);
    return text;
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
    std::string before;
    std::string after;
    if (backupCopy.empty()) {
        after = batch::OptimizePage(*now, options);
        before = std::move(*now);
    } else {
        // the run replaced the file: its copy holds it as it was
        std::optional<std::string> copy = ReadOrSay(backupCopy, owner);
        if (!copy) {
            return;
        }
        before = std::move(*copy);
        after = std::move(*now);
    }
    auto* view = new TCompareView(
        QString::fromStdString(item.FileName), std::move(before), std::move(after), owner);
    view->show();
}

} // namespace brv::ui

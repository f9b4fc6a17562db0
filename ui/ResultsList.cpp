/*
 * Builds the results list: a five-column tree view that shows one TResultItem row per processed
 * file, with sort helpers, a shared cache of file-type icons and a per-row context menu. Each row
 * keeps its own copy of the file item, and the list gets it back by casting the row. Sorting and
 * column widths are managed by the list, not by Qt. SortRows takes every row out, orders the rows
 * with CompareFileItems under a sort key and puts them back. FitColumns turns each column's own
 * width into the width shown, and ColumnResized turns a drag back into an own width.
 */
#include "ui/ResultsList.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMimeDatabase>

#include "text/Ascii.h"
#include "ui/RunTexts.h"
#include "ui/Shell.h"

namespace brv::ui {

namespace {

// One column's header text, its default own width in pixels and the alignment used for both its
// caption and its cells.
struct TColumn
{
    const char* Caption;
    int Width;
    Qt::Alignment Alignment;
};

// The narrowest a column's own width gets, so that a column dragged shut can be found again.
constexpr int MinimumColumnWidth = 16;

// The captions are only marked for translation here, in the context of TResultsList. They are
// translated where they are shown through TResultsList::tr, so SortKeyOfCaption must compare
// against the same tr() text.
const TColumn Columns[TResultsList::ColumnCount] = {
    {QT_TRANSLATE_NOOP("brv::ui::TResultsList", "名称"), 130, Qt::AlignLeft | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("brv::ui::TResultsList", "路径"), 200, Qt::AlignLeft | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("brv::ui::TResultsList", "原始大小"), 80, Qt::AlignRight | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("brv::ui::TResultsList", "压缩大小"), 80, Qt::AlignRight | Qt::AlignVCenter},
    {QT_TRANSLATE_NOOP("brv::ui::TResultsList", "比率"), 50, Qt::AlignRight | Qt::AlignVCenter},
};

// QString::fromStdString reads the bytes as UTF-8.
QString FromBytes(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Only the '.' of the formatted size is swapped for the locale's decimal point; in a locale whose
// point is ',' it becomes ','.
QString SizeText(std::int64_t count)
{
    // The text has one '.' at most, the decimal point of the size.
    return FromBytes(batch::FormatSize(count)).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

// Both paths are cleaned before they are compared, but a folder outside base is returned exactly
// as given, not cleaned.
QString RelativeFolder(const QString& folder, const QString& base)
{
    if (base.isEmpty()) {
        return folder;
    }
    const QString cleanBase = QDir::cleanPath(base);
    const QString cleanFolder = QDir::cleanPath(folder);
    if (cleanFolder == cleanBase) {
        return QStringLiteral(".");
    }
    // The trailing '/' keeps a sibling from matching. With base "/a/site", the prefix is
    // "/a/site/", so "/a/site/css" gives "css" and "/a/siteX" stays whole. A base of "/" already
    // ends in '/' and is used as it is.
    const QString prefix = cleanBase.endsWith(QLatin1Char('/')) ? cleanBase : cleanBase + '/';
    return cleanFolder.startsWith(prefix) ? cleanFolder.mid(prefix.size()) : folder;
}

QString FullPath(const batch::TFileItem& item)
{
    return FromBytes(item.FilePath) + QLatin1Char('/') + FromBytes(item.FileName);
}

namespace {

unsigned char FoldAscii(unsigned char c)
{
    return static_cast<unsigned char>(text::ToUpperAscii(static_cast<char>(c)));
}

// Three-way compare of any type with '<': -1, 0 or 1, so that the result can be negated for a
// descending order.
template <typename T> int CompareValues(T a, T b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Looks up icons by MIME type name, matched by file extension only. Each type's icon is looked up
// once and appended to FIcons, and later paths of that type reuse its index. Files whose type is
// not valid all share the empty key, so the icon found for the first such path serves every later
// one.
int TSystemImages::GetFileIconIndex(const QString& path)
{
    static const QMimeDatabase mimeTypes;
    const QMimeType type = mimeTypes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const QString key = type.isValid() ? type.name() : QString();
    const auto found = FIndexOfType.constFind(key);
    if (found != FIndexOfType.constEnd()) {
        return found.value();
    }
    QIcon icon;
    if (type.isValid()) {
        icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    }
    // The theme had nothing for the type or its generic type, so the platform's file icon provider
    // is asked for this path.
    if (icon.isNull()) {
        icon = FProvider.icon(QFileInfo(path));
    }
    int index = -1;
    if (!icon.isNull()) {
        index = Count();
        FIcons.push_back(icon);
    }
    // A -1 is cached too, so a type without any icon is not looked up again.
    FIndexOfType.insert(key, index);
    return index;
}

QIcon TSystemImages::Icon(int index) const
{
    // Out-of-range indexes, including -1, give a null icon, which leaves the row without an icon.
    if (index < 0 || index >= Count()) {
        return {};
    }
    return FIcons[static_cast<std::size_t>(index)];
}

// A function-local static, built on the first call and shared by every list in the process.
TSystemImages& SystemImages()
{
    static TSystemImages images;
    return images;
}

// Compares position by position after folding each byte through ToUpperAscii. When the shorter
// text is a prefix of the longer, the shorter sorts first: "ab" is before "ABC", and "abc" equals
// "ABC".
int CompareFileText(const std::string& a, const std::string& b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char ca = FoldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return CompareValues(a.size(), b.size());
}

// The key's absolute value picks the field: name and folder each fall back to the other on a tie,
// and the sizes and ratio compare numerically. For key -3, the OldSize result is negated, so
// larger files come first.
int CompareFileItems(const batch::TFileItem& a, const batch::TFileItem& b, int sortColumn)
{
    int result = 0;
    switch (sortColumn < 0 ? -sortColumn : sortColumn) {
    case 1:
        result = CompareFileText(a.FileName, b.FileName);
        if (result == 0) {
            result = CompareFileText(a.FilePath, b.FilePath);
        }
        break;
    case 2:
        result = CompareFileText(a.FilePath, b.FilePath);
        if (result == 0) {
            result = CompareFileText(a.FileName, b.FileName);
        }
        break;
    case 3:
        result = CompareValues(a.OldSize, b.OldSize);
        break;
    case 4:
        result = CompareValues(a.NewSize, b.NewSize);
        break;
    case 5:
        result = CompareValues(a.Ratio, b.Ratio);
        break;
    default:
        // Key 0 or an unknown key returns 0 directly, so a stable sort keeps the current order.
        return 0;
    }
    return sortColumn < 0 ? -result : result;
}

int SortKeyOfCaption(const QString& caption)
{
    // Starting at column 1 means the name column and any unknown caption both fall through to key
    // 1. Matching column 2, for example, gives key 3.
    for (int column = 1; column < TResultsList::ColumnCount; ++column) {
        if (caption == TResultsList::tr(Columns[column].Caption)) {
            return column + 1;
        }
    }
    return 1;
}

TResultItem::TResultItem(const batch::TFileItem& item, const QIcon& icon, const QString& base)
    : FFileItem(item)
{
    setIcon(0, icon);
    setText(0, FromBytes(item.FileName));
    setText(1, RelativeFolder(FromBytes(item.FilePath), base));
    // A short path leaves out where the run was; the whole one is a hover away.
    setToolTip(0, FullPath(item));
    setToolTip(1, FullPath(item));
    // Failed rows leave both size cells blank; only the ratio cell says what happened.
    if (item.Success || item.Skipped) {
        setText(2, SizeText(item.OldSize));
        setText(3, SizeText(item.NewSize));
    }
    setText(4, RatioText(item));
    // The ratio cell carries the failure, left reason or note as its tooltip, and a plain success
    // gets none.
    if (const QString reason = ReasonText(item); !reason.isEmpty()) {
        setToolTip(4, reason);
    }
    for (int column = 0; column < TResultsList::ColumnCount; ++column) {
        setTextAlignment(column, Columns[column].Alignment);
    }
}

// Own widths start from the Columns table, and FitColumns then spreads the viewport's spare room.
TResultsList::TResultsList(QWidget* parent)
    : QTreeWidget(parent)
{
    setColumnCount(ColumnCount);
    QTreeWidgetItem* captions = headerItem();
    for (int column = 0; column < ColumnCount; ++column) {
        captions->setText(column, tr(Columns[column].Caption));
        captions->setTextAlignment(column, Columns[column].Alignment);
        FOwnWidths[static_cast<std::size_t>(column)] = Columns[column].Width;
    }
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    // Qt's own sorting stays off because rows are ordered only by SortRows. The header stays
    // clickable so that clicks can ask for a sort.
    setSortingEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(MinimumColumnWidth);
    // Every header resize, whether dragged or set by FitColumns, arrives here. ColumnResized
    // ignores the ones FitColumns makes.
    connect(header(), &QHeaderView::sectionResized, this, [this](int column, int, int newWidth) {
        ColumnResized(column, newWidth);
    });
    FitColumns();
}

int TResultsList::Width(int column) const
{
    return FOwnWidths.at(static_cast<std::size_t>(column));
}

void TResultsList::SetWidth(int column, int width)
{
    // Restored widths are clamped like dragged ones, then the columns are laid out again at once.
    FOwnWidths.at(static_cast<std::size_t>(column)) = std::max(width, MinimumColumnWidth);
    FitColumns();
}

// A drag sets the column's own width to what the user sees less the room it shares, so the
// column stays where the mouse left it.
void TResultsList::ColumnResized(int column, int newWidth)
{
    // While FitColumns is setting widths, the resize signals it causes must not be read back as
    // user drags, or the shared room would be added to the own widths on every fit.
    if (FFitting || column < 0 || column >= ColumnCount) {
        return;
    }
    // Only name and path carry shared room. If the name column with 23 shared pixels is dragged to
    // 200, its own width becomes 177.
    const int shared = column < 2 ? FSharedRoom[static_cast<std::size_t>(column)] : 0;
    FOwnWidths[static_cast<std::size_t>(column)] = std::max(newWidth - shared, MinimumColumnWidth);
}

void TResultsList::FitColumns()
{
    int own = 0;
    for (const int width : FOwnWidths) {
        own += width;
    }
    // When the columns' own widths already fill or exceed the viewport, nothing is shared and the
    // view scrolls instead.
    const int room = std::max(0, viewport()->width() - own);
    const int name = FOwnWidths[0];
    const int path = FOwnWidths[1];
    // The room is split by the ratio of the two own widths, and the path column gets the remainder
    // so that no pixel is lost. Take a viewport of 600 and own widths 130+200+80+80+50=540: the
    // room is 60, the name gets 60*130/330=23 and the path gets 37. The product is taken in long
    // long to avoid int overflow.
    FSharedRoom[0] = static_cast<int>(static_cast<long long>(room) * name / (name + path));
    FSharedRoom[1] = room - FSharedRoom[0];
    FFitting = true;
    for (int column = 0; column < ColumnCount; ++column) {
        const int shared = column < 2 ? FSharedRoom[static_cast<std::size_t>(column)] : 0;
        setColumnWidth(column, FOwnWidths[static_cast<std::size_t>(column)] + shared);
    }
    FFitting = false;
}

bool TResultsList::viewportEvent(QEvent* event)
{
    // Every resize of the viewport refits, so the shared room follows the window.
    if (event->type() == QEvent::Resize) {
        FitColumns();
    }
    return QTreeWidget::viewportEvent(event);
}

void TResultsList::ShowSortOrder(int sortColumn)
{
    if (sortColumn == 0) {
        header()->setSortIndicatorShown(false);
        return;
    }
    // Sort keys are 1-based and header sections are 0-based: key -4 shows a descending arrow on
    // section 3.
    header()->setSortIndicator(std::abs(sortColumn) - 1,
                               sortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    header()->setSortIndicatorShown(true);
}

QMenu* TResultsList::CreateRowMenu(const batch::TFileItem& item, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QString path = FullPath(item);
    const QString folder = FromBytes(item.FilePath);
    // The lambdas hold copies of the texts, so the menu stays usable after the row is gone.
    // Passing menu as the context ties each connection to the menu's lifetime.
    menu->addAction(tr("打开(&O)"), menu, [path] { OpenWithShell(path); });
    menu->addAction(tr("打开所在的文件夹(&F)"), menu, [folder] { OpenWithShell(folder); });
    menu->addAction(tr("复制路径(&C)"), menu, [path] { QApplication::clipboard()->setText(path); });
    // What the window adds to the list (the compare view) follows.
    if (!actions().isEmpty()) {
        menu->addSeparator();
        menu->addActions(actions());
    }
    return menu;
}

void TResultsList::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click uses the row under the pointer, and the keyboard menu key uses the current
    // row. A click on empty space shows no menu.
    QTreeWidgetItem* row =
        event->reason() == QContextMenuEvent::Mouse ? itemAt(event->pos()) : currentItem();
    if (row == nullptr) {
        return;
    }
    setCurrentItem(row);
    // The rows this class adds are all TResultItem, which makes the static cast possible.
    QMenu* menu = CreateRowMenu(static_cast<const TResultItem*>(row)->FileItem(), this);
    // The popup is not modal, so the menu deletes itself when it closes instead of leaking one
    // menu per click.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint at = event->reason() == QContextMenuEvent::Mouse
                          ? event->globalPos()
                          : viewport()->mapToGlobal(visualItemRect(row).bottomLeft());
    menu->popup(at);
}

void TResultsList::AddResultItem(const batch::TFileItem& item)
{
    const int iconIndex = SystemImages().GetFileIconIndex(FullPath(item));
    // The icon is chosen by the full path's extension, and the row's folder text uses the base
    // folder in effect now.
    addTopLevelItem(new TResultItem(item, SystemImages().Icon(iconIndex), FBaseFolder));
}

void TResultsList::ClearResults()
{
    // With updates off, clearing does not repaint once per removed row; the single repaint then
    // shows the empty list at once.
    setUpdatesEnabled(false);
    clear();
    setUpdatesEnabled(true);
    repaint();
}

const batch::TFileItem& TResultsList::FileItemAt(int row) const
{
    // The row must be in 0..RowCount()-1, since topLevelItem gives null outside that range.
    return static_cast<const TResultItem*>(topLevelItem(row))->FileItem();
}

const batch::TFileItem* TResultsList::SelectedFileItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) {
        return nullptr;
    }
    // Selection is single, so the first selected row is the only one. The pointer refers into that
    // row and is valid only while the row stays in the list.
    return &static_cast<const TResultItem*>(selected.first())->FileItem();
}

std::vector<TResultItem*> TResultsList::TakeRows()
{
    std::vector<TResultItem*> rows;
    // The taken rows are no longer owned by the tree, so the caller must give them back with
    // PutRows or delete them.
    rows.reserve(static_cast<std::size_t>(topLevelItemCount()));
    // Taken from the end, so that no row moves while the others are taken.
    for (int row = topLevelItemCount() - 1; row >= 0; --row) {
        rows.push_back(static_cast<TResultItem*>(takeTopLevelItem(row)));
    }
    // Taking from the end collects the rows backwards, and reversing restores the order in which
    // they were shown.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

void TResultsList::PutRows(const std::vector<TResultItem*>& rows)
{
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (TResultItem* row : rows) {
        items.append(row);
    }
    // The rows are added in one call in vector order, and the tree owns them again.
    addTopLevelItems(items);
}

} // namespace brv::ui

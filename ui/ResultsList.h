#pragma once
// The results list: one row per processed file with its name, folder, sizes and ratio, and the
// file's type icon. Rows are never kept sorted; a sort happens once per header click, so rows
// added later go to the end.
//
// Sort keys: 1 name, 2 folder, 3 size before, 4 size after, 5 ratio; a negative key is the same
// order descending; 0 is no order.
//
// Column widths: each column has a width of its own, which the user sets by dragging and the
// settings store and restore; the room the list has beyond the sum of them goes to the name and
// path columns, shared in proportion to their own widths.

#include <array>
#include <vector>

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QTreeWidget>

#include "batch/FileItem.h"
#include "settings/OptionsIO.h"

class QMenu;

namespace brv::ui {

/// The icons of file types, one per type, shared by all rows of the process.
class TSystemImages
{
public:
    /// The index of the icon for the file's type, or -1 when the platform has none.
    int GetFileIconIndex(const QString& path);
    /// The icon at index; an empty icon for -1.
    QIcon Icon(int index) const;
    int Count() const { return static_cast<int>(FIcons.size()); }

private:
    QHash<QString, int> FIndexOfType;
    std::vector<QIcon> FIcons;
    QFileIconProvider FProvider;
};

/// The process's one icon list.
TSystemImages& SystemImages();

/// Compares two files' names or folders: only ASCII letters fold, then bytes compare unsigned.
int CompareFileText(const std::string& a, const std::string& b);

/// The order of two rows under sortColumn: negative, 0 or positive.
int CompareFileItems(const batch::TFileItem& a, const batch::TFileItem& b, int sortColumn);

/// The sort key of a column, told by its caption as shown: "路径" 2, "原始大小" 3, "压缩大小" 4,
/// "比率" 5 (or their translations), any other 1.
int SortKeyOfCaption(const QString& caption);

/// A size as the rows show it: FormatSize with the locale's decimal separator.
QString SizeText(std::int64_t count);

/// The folder as the rows show it: relative to base ("." for base itself), or whole when it does
/// not lie inside base or base is empty.
QString RelativeFolder(const QString& folder, const QString& base);

/// The file's whole path: its folder, "/", its name.
QString FullPath(const batch::TFileItem& item);

/// One row; it owns its file's item.
class TResultItem : public QTreeWidgetItem
{
public:
    TResultItem(const batch::TFileItem& item, const QIcon& icon, const QString& base);
    const batch::TFileItem& FileItem() const { return FFileItem; }

private:
    batch::TFileItem FFileItem;
};

/// The list view of results; its column widths are those the settings store and restore.
class TResultsList : public QTreeWidget, public settings::IColumnWidths
{
    Q_OBJECT

public:
    static constexpr int ColumnCount = 5;

    explicit TResultsList(QWidget* parent = nullptr);

    /// Adds the row of a processed file at the end.
    void AddResultItem(const batch::TFileItem& item);
    /// The folder that rows added from now on show their paths relative to; empty for whole paths.
    void SetBaseFolder(const QString& folder) { FBaseFolder = folder; }
    /// Shows the arrow of sortColumn (a sort key, negative descending) on its header; 0 none.
    void ShowSortOrder(int sortColumn);
    /// The menu of a row's file: open it, open its folder, copy its path; then the list's actions.
    QMenu* CreateRowMenu(const batch::TFileItem& item, QWidget* parent);
    /// Removes every row in one batch and repaints at once.
    void ClearResults();
    int RowCount() const { return topLevelItemCount(); }
    /// The item of row i (0-based, in the order shown).
    const batch::TFileItem& FileItemAt(int row) const;
    /// The item of the selected row, or none.
    const batch::TFileItem* SelectedFileItem() const;
    /// Sorts all rows once; compare tells the order of two items.
    template <typename TCompare> void SortRows(TCompare compare);

    // IColumnWidths: the columns' own widths, without the room they share.
    int Count() const override { return columnCount(); }
    int Width(int column) const override;
    void SetWidth(int column, int width) override;

protected:
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void FitColumns();
    void ColumnResized(int column, int newWidth);

    std::vector<TResultItem*> TakeRows();
    void PutRows(const std::vector<TResultItem*>& rows);

    std::array<int, ColumnCount> FOwnWidths{};
    std::array<int, 2> FSharedRoom{}; // the room the name and path columns have beyond their own
    bool FFitting = false;
    QString FBaseFolder;
};

template <typename TCompare> void TResultsList::SortRows(TCompare compare)
{
    QTreeWidgetItem* current = currentItem();
    std::vector<TResultItem*> rows = TakeRows();
    std::stable_sort(rows.begin(), rows.end(), [&](const TResultItem* a, const TResultItem* b) {
        return compare(a->FileItem(), b->FileItem()) < 0;
    });
    PutRows(rows);
    if (current != nullptr) {
        setCurrentItem(current);
    }
}

} // namespace brv::ui

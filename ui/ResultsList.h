#pragma once
// The results list: one row per processed file with its name, folder, sizes and ratio, and the
// file's type icon. Rows are never kept sorted; a sort happens once per header click, so rows
// added later go to the end.
//
// Sort keys: 1 name, 2 folder, 3 size before, 4 size after, 5 ratio; a negative key is the same
// order descending; 0 is no order.

#include <vector>

#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QTreeWidget>

#include "batch/FileItem.h"
#include "settings/OptionsIO.h"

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

/// The sort key of a column, told by its caption: "路径" 2, "原始大小" 3, "压缩大小" 4, "比率" 5,
/// any other 1.
int SortKeyOfCaption(const QString& caption);

/// A failed row's reason as the window shows it, in Chinese where the phrase is known.
QString ReasonText(const std::string& reason);

/// One row; it owns its file's item.
class TResultItem : public QTreeWidgetItem
{
public:
    TResultItem(const batch::TFileItem& item, const QIcon& icon);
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
    /// Removes every row in one batch and repaints at once.
    void ClearResults();
    int RowCount() const { return topLevelItemCount(); }
    /// The item of row i (0-based, in the order shown).
    const batch::TFileItem& FileItemAt(int row) const;
    /// The item of the selected row, or none.
    const batch::TFileItem* SelectedFileItem() const;
    /// Sorts all rows once; compare tells the order of two items.
    template <typename TCompare> void SortRows(TCompare compare);

    // IColumnWidths
    int Count() const override { return columnCount(); }
    int Width(int column) const override { return columnWidth(column); }
    void SetWidth(int column, int width) override { setColumnWidth(column, width); }

private:
    std::vector<TResultItem*> TakeRows();
    void PutRows(const std::vector<TResultItem*>& rows);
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

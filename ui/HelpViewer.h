#pragma once
// The help window: the pages of one compiled help file in a browser, with its contents tree
// beside them. Links inside the file stay in the window; web addresses go to the desktop.

#include <memory>

#include <QTextBrowser>
#include <QWidget>

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

namespace brv::ui {

class TChmFile;

/// A browser whose pages, style sheets and images come from a compiled help file.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THelpBrowser(QWidget* parent = nullptr);

    void SetFile(const TChmFile* file) { FFile = file; }

    /// The address of a page of the file: "chm:/" followed by its path.
    static QUrl TopicUrl(const QString& topic);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    void FollowLink(const QUrl& link);

    const TChmFile* FFile = nullptr;
};

/// One entry of the contents: its caption, the page it shows and the entries under it.
struct TContentsEntry
{
    QString Name;
    QString Local;
    std::vector<TContentsEntry> Children;
};

/// Reads a contents sitemap (nested lists of "text/sitemap" objects with Name and Local).
std::vector<TContentsEntry> ParseSitemap(const QString& sitemap);

class THelpViewer : public QWidget
{
    Q_OBJECT

public:
    explicit THelpViewer(QWidget* parent = nullptr);
    ~THelpViewer() override;

    /// Shows file from now on; the contents are rebuilt when it is another file.
    void SetFile(std::unique_ptr<TChmFile> file);

    /// Shows one page ("Other/Logvane.htm", an anchor allowed); false when the file lacks it.
    bool ShowTopic(const QString& topic);

    /// Shows the file's default page with the contents.
    void ShowContents();

    /// The path of the page shown, without anchor ("Other/Logvane.htm").
    QString CurrentTopic() const;

private:
    void FillContents();
    void SelectCurrentEntry(const QUrl& source);

    std::unique_ptr<TChmFile> FFile;
    QSplitter* FSplitter;
    QTreeWidget* FContentsTree;
    THelpBrowser* FBrowser;
};

} // namespace brv::ui

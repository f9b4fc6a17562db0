/*
 * Shows a compiled help file in a window of its own, with a contents tree built from the file's
 * sitemap beside a browser. Every page, image and stylesheet is read from the file through the
 * browser's loadResource under the private chm scheme; links in that scheme stay inside, and
 * others go to the shell. Choosing a tree entry shows its topic, and each change of page selects
 * the matching entry with the tree's signals blocked, so the two never drive each other round.
 * Nothing is shown until SetFile has given a file.
 */
#include "ui/HelpViewer.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QStringDecoder>
#include <QTreeWidget>

#include "ui/AppIcon.h"
#include "ui/HtmlHelpUnit.h"
#include "ui/Shell.h"

namespace brv::ui {

namespace {

const QString ChmScheme = QStringLiteral("chm");
constexpr int LocalRole = Qt::UserRole;

// Numeric references are replaced first, hex when an x follows the '#', then the four named ones,
// with &amp; last so that "&amp;lt;" ends as "&lt;" rather than "<"; for example "&#x41;&amp;"
// gives "A&".
QString DecodeEntities(QString text)
{
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9a-fA-F]+);"));
    QRegularExpressionMatch match;
    qsizetype from = 0;
    while ((match = numeric.match(text, from)).hasMatch()) {
        bool ok = false;
        const uint code = match.captured(2).toUInt(&ok, match.captured(1).isEmpty() ? 10 : 16);
        const char32_t character32 = static_cast<char32_t>(code);
        const QString character = ok ? QString::fromUcs4(&character32, 1) : QString();
        text.replace(match.capturedStart(), match.capturedLength(), character);
        // The search resumes after the inserted character, so a decoded '&' never starts another
        // reference; a number that does not parse is simply removed.
        from = match.capturedStart() + character.size();
    }
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The attributes of one tag, names in lower case.
QHash<QString, QString> Attributes(const QString& text)
{
    static const QRegularExpression attribute(
        QStringLiteral(R"~(([\w-]+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+)))~"));
    QHash<QString, QString> result;
    auto matches = attribute.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        QString value = match.captured(2);
        // Groups that did not match start at -1, so whichever quoting was used, double, single or
        // none, supplies the value; a repeated name keeps its last value.
        if (match.capturedStart(3) >= 0) {
            value = match.captured(3);
        } else if (match.capturedStart(4) >= 0) {
            value = match.captured(4);
        }
        result.insert(match.captured(1).toLower(), DecodeEntities(value));
    }
    return result;
}

// Each item keeps its topic path under LocalRole, read by the tree's selection handler and by
// SelectCurrentEntry.
QTreeWidgetItem* NewItem(const TContentsEntry& entry)
{
    auto* item = new QTreeWidgetItem(QStringList(entry.Name));
    item->setData(0, LocalRole, entry.Local);
    for (const TContentsEntry& child : entry.Children) {
        item->addChild(NewItem(child));
    }
    return item;
}

// Drops the anchor and every leading slash so topics compare as paths: "/a/b.htm#x" gives
// "a/b.htm".
QString PathOfTopic(QString topic)
{
    const qsizetype anchor = topic.indexOf(QLatin1Char('#'));
    if (anchor >= 0) {
        topic.truncate(anchor);
    }
    while (topic.startsWith(QLatin1Char('/'))) {
        topic.remove(0, 1);
    }
    return topic;
}

} // namespace

// Walks the tags in order and ignores the text between them. UL tags open and close nesting, an
// OBJECT of type text/sitemap starts an entry that its PARAMs named "name" and "local" fill, and
// the closing OBJECT appends it to the innermost open list. A closing UL at depth zero is ignored.
std::vector<TContentsEntry> ParseSitemap(const QString& sitemap)
{
    static const QRegularExpression tag(QStringLiteral(R"(<\s*(/?)\s*([A-Za-z]+)([^>]*)>)"));
    std::vector<TContentsEntry> root;
    // The lists open at this point; a nested list belongs to the last entry of its outer list.
    std::vector<std::vector<TContentsEntry>*> lists{&root};
    int depth = 0;
    bool inEntry = false;
    TContentsEntry entry;
    auto tags = tag.globalMatch(sitemap);
    while (tags.hasNext()) {
        const QRegularExpressionMatch match = tags.next();
        const bool closing = !match.captured(1).isEmpty();
        const QString name = match.captured(2).toUpper();
        if (name == QLatin1String("UL")) {
            if (!closing) {
                ++depth;
                // The first UL is the root list itself, already on the stack.
                if (depth > 1) {
                    std::vector<TContentsEntry>* outer = lists.back();
                    // A nested list with no entry before it feeds its outer list, so its entries
                    // are kept.
                    lists.push_back(outer->empty() ? outer : &outer->back().Children);
                }
            } else if (depth > 0) {
                if (depth > 1) {
                    lists.pop_back();
                }
                --depth;
            }
        } else if (name == QLatin1String("OBJECT")) {
            if (!closing) {
                const QString type = Attributes(match.captured(3)).value(QStringLiteral("type"));
                // Any other OBJECT turns inEntry off, so its PARAMs and its closing tag are
                // ignored.
                inEntry = type.compare(QLatin1String("text/sitemap"), Qt::CaseInsensitive) == 0;
                entry = TContentsEntry();
            } else if (inEntry) {
                lists.back()->push_back(entry);
                inEntry = false;
            }
        } else if (name == QLatin1String("PARAM") && inEntry) {
            const QHash<QString, QString> attributes = Attributes(match.captured(3));
            const QString param = attributes.value(QStringLiteral("name")).toLower();
            if (param == QLatin1String("name")) {
                entry.Name = attributes.value(QStringLiteral("value"));
            } else if (param == QLatin1String("local")) {
                entry.Local = attributes.value(QStringLiteral("value"));
            }
        }
    }
    return root;
}

THelpBrowser::THelpBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    // QTextBrowser follows no link itself; FollowLink decides where each one goes.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &THelpBrowser::FollowLink);
}

QUrl THelpBrowser::TopicUrl(const QString& topic)
{
    // One leading slash is dropped because the prefix already has it: "/a.htm" and "a.htm" both
    // give "chm:/a.htm".
    return QUrl(ChmScheme + QStringLiteral(":/") +
                (topic.startsWith(QLatin1Char('/')) ? topic.mid(1) : topic));
}

QVariant THelpBrowser::loadResource(int type, const QUrl& name)
{
    QUrl url = name;
    // Relative names, such as a page's images, resolve against the page being shown.
    if (url.isRelative()) {
        url = source().resolved(url);
    }
    // Pages from the web are never fetched into the help window.
    if (!FFile || url.scheme() != ChmScheme) {
        return QVariant();
    }
    const std::optional<QByteArray> content = FFile->Read(url.path());
    if (!content) {
        return QVariant();
    }
    // decoderForHtml reads a byte order mark or a declared charset and is invalid only for a
    // charset QStringConverter lacks; those pages fall back to DecodeHelpText. Images and other
    // resources go back as raw bytes.
    if (type == QTextDocument::HtmlResource) {
        QStringDecoder decoder = QStringDecoder::decoderForHtml(*content);
        return decoder.isValid() ? QString(decoder(*content)) : DecodeHelpText(*content);
    }
    if (type == QTextDocument::StyleSheetResource) {
        return DecodeHelpText(*content);
    }
    return *content;
}

void THelpBrowser::FollowLink(const QUrl& link)
{
    const QUrl target = link.isRelative() ? source().resolved(link) : link;
    if (target.scheme() == ChmScheme) {
        // A link to a page the file lacks does nothing and leaves the current page in place.
        if (FFile && FFile->Read(target.path())) {
            setSource(target, QTextDocument::HtmlResource);
        }
        return;
    }
    OpenWithShell(target.toString());
}

THelpViewer::THelpViewer(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Brevitor 帮助"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());

    FContentsTree = new QTreeWidget;
    FContentsTree->setObjectName(QStringLiteral("ContentsTree"));
    FContentsTree->setHeaderHidden(true);
    FContentsTree->setRootIsDecorated(true);
    FBrowser = new THelpBrowser;
    FBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    QFont pageFont = ProgramFont();
    pageFont.setPixelSize(14);
    FBrowser->document()->setDefaultFont(pageFont);

    FSplitter = new QSplitter(Qt::Horizontal);
    FSplitter->addWidget(FContentsTree);
    FSplitter->addWidget(FBrowser);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({230, 570});
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(FSplitter);
    resize(820, 560);

    connect(FContentsTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Entries without a path are headings only and show nothing.
        if (item && !item->data(0, LocalRole).toString().isEmpty()) {
            ShowTopic(item->data(0, LocalRole).toString());
        }
    });
    connect(FBrowser, &QTextBrowser::sourceChanged, this, &THelpViewer::SelectCurrentEntry);

    // The help is a window of its own; Esc puts it away as it does a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

THelpViewer::~THelpViewer() = default;

void THelpViewer::SetFile(std::unique_ptr<TChmFile> file)
{
    // A new file of the same name keeps the tree and the page shown; a different file, or none,
    // clears the page and rebuilds the tree.
    const bool sameFile = FFile && file && FFile->FileName() == file->FileName();
    FFile = std::move(file);
    FBrowser->SetFile(FFile.get());
    if (FFile && !FFile->Title().isEmpty()) {
        setWindowTitle(FFile->Title());
    }
    if (!sameFile) {
        FBrowser->clear();
        FillContents();
    }
}

bool THelpViewer::ShowTopic(const QString& topic)
{
    const QString path = PathOfTopic(topic);
    // A path ending in '/' names a folder, not a page; a missing page puts a message in the
    // browser rather than leave it blank, and the caller is told false.
    if (!FFile || path.isEmpty() || path.endsWith(QLatin1Char('/')) || !FFile->Read(path)) {
        FBrowser->setHtml(tr("<p>找不到此页: %1</p>").arg(topic.toHtmlEscaped()));
        return false;
    }
    const QUrl url = THelpBrowser::TopicUrl(topic);
    // The same address is reloaded rather than set again, so the page is read afresh from the
    // file.
    if (url == FBrowser->source()) {
        FBrowser->reload();
    } else {
        FBrowser->setSource(url, QTextDocument::HtmlResource);
    }
    return true;
}

void THelpViewer::ShowContents()
{
    if (FFile) {
        ShowTopic(FFile->DefaultTopic());
    }
    FContentsTree->setFocus();
}

QString THelpViewer::CurrentTopic() const
{
    return PathOfTopic(FBrowser->source().path());
}

void THelpViewer::FillContents()
{
    // Emptied first, so a file without a contents page leaves no stale entries behind.
    FContentsTree->clear();
    if (!FFile || FFile->ContentsFile().isEmpty()) {
        return;
    }
    const std::optional<QByteArray> sitemap = FFile->Read(FFile->ContentsFile());
    if (!sitemap) {
        return;
    }
    for (const TContentsEntry& entry : ParseSitemap(DecodeHelpText(*sitemap))) {
        FContentsTree->addTopLevelItem(NewItem(entry));
    }
    FContentsTree->expandAll();
}

void THelpViewer::SelectCurrentEntry(const QUrl& source)
{
    // The browser reports the new address before source() returns it.
    const QString current = PathOfTopic(source.path());
    QTreeWidgetItemIterator it(FContentsTree);
    // The first entry whose path matches, ignoring case, is selected; with no match the selection
    // stays as it was.
    for (; *it; ++it) {
        if (PathOfTopic((*it)->data(0, LocalRole).toString())
                .compare(current, Qt::CaseInsensitive) == 0) {
            // Without the blocker the new selection would call ShowTopic and reload the page just
            // shown.
            const QSignalBlocker blocker(FContentsTree);
            FContentsTree->setCurrentItem(*it);
            return;
        }
    }
}

} // namespace brv::ui

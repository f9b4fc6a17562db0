#pragma once
// The program's help call. The help is a compiled HTML help file ("brv.chm" in the program's
// folder), read through the system's CHM library. That library is loaded by name on the first
// help request and kept until the process ends; a failed load is tried again on the next request.
// Its entry points are looked up on every call. Without the library the program runs as usual and
// only the help is unavailable.

#include <memory>
#include <optional>
#include <stdexcept>

#include <QByteArray>
#include <QString>

class QWidget;
struct chmFile;

namespace brv::ui {

/// Raised, with an empty message, when the help library or one of its entry points is missing.
class EInOutError : public std::runtime_error
{
public:
    EInOutError()
        : std::runtime_error("")
    {}
};

/// Show one page: the file argument names it as "help file::/topic".
inline constexpr quint32 HhDisplayTopic = 0;
/// Show the help file with its contents.
inline constexpr quint32 HhDisplayToc = 1;

/// The name the help library is loaded by: $BRV_HELP_LIBRARY when set, else "libchm.so.1".
QString HelpLibraryName();

/// Loads the help library by another name from the next request on; a library loaded under the
/// old name is no longer used. An empty name restores the default.
void SetHelpLibraryName(const QString& name);

/// The help file of the program's language, "brv.chm" (Chinese) or "brv-en.chm" (English), in
/// the program's folder (or the installed data folder), whatever the current folder is.
QString HelpFileName();

/// Opens file ("x.chm" or "x.chm::/page.htm") in the help window as command says. Returns the
/// help window, or nullptr when the file or command cannot be served (not reported). Throws
/// EInOutError when the help library cannot be loaded or lacks an entry point.
QWidget* HtmlHelp(QWidget* caller, const QString& file, quint32 command, quintptr data);

/// Shows one page of the help file, such as "Other/Logvane.htm".
QWidget* DisplayHelpTopic(const QString& topic);

/// Shows the help file with its contents.
QWidget* DisplayHelpContents();

/// The program's one help entry: an empty topic opens the contents. When the help cannot be
/// shown for want of the library, it shows the help-error dialog instead; nothing escapes it.
void ShowHelpTopic(QWidget* parent, const QString& topic);

struct TChmEntryPoints;

/// One open compiled help file, read through the help library's entry points.
class TChmFile
{
public:
    ~TChmFile();
    TChmFile(const TChmFile&) = delete;
    TChmFile& operator=(const TChmFile&) = delete;

    /// Opens path with the given entry points; nullptr when the library cannot read it.
    static std::unique_ptr<TChmFile> Open(const TChmEntryPoints& api, const QString& path);

    /// The stored object at path ("/index.htm" or "index.htm"); nullopt when there is none.
    std::optional<QByteArray> Read(const QString& path) const;

    /// The page shown with the contents, from the file's system data ("index.htm" when unset).
    QString DefaultTopic() const { return FDefaultTopic; }
    /// The sitemap of the contents ("" when the file has none).
    QString ContentsFile() const { return FContentsFile; }
    QString Title() const { return FTitle; }
    QString FileName() const { return FFileName; }

private:
    TChmFile(const TChmEntryPoints& api, chmFile* handle, const QString& path);
    void ReadSystemData();

    std::unique_ptr<TChmEntryPoints> FApi;
    chmFile* FHandle;
    QString FFileName;
    QString FDefaultTopic;
    QString FContentsFile;
    QString FTitle;
};

/// Decodes text stored in the help file: UTF-8 when it is valid UTF-8, else the Chinese code page.
QString DecodeHelpText(const QByteArray& bytes);

} // namespace brv::ui

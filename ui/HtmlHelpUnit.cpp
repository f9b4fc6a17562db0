#include "ui/HtmlHelpUnit.h"

#include <chm_lib.h>
#include <cstring>
#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QStringDecoder>

#include "ui/DataFiles.h"
#include "ui/HelpError.h"
#include "ui/HelpViewer.h"
#include "ui/Language.h"

namespace brv::ui {

/// The help library's entry points, as looked up for one call.
struct TChmEntryPoints
{
    decltype(&chm_open) Open = nullptr;
    decltype(&chm_close) Close = nullptr;
    decltype(&chm_resolve_object) Resolve = nullptr;
    decltype(&chm_retrieve_object) Retrieve = nullptr;
};

namespace {

const char* const DefaultHelpLibrary = "libchm.so.1";

// The loaded help library: null until a load succeeds, then kept until the process ends.
void* HHControlLibrary = nullptr;
QString LibraryNameOverride;

// The help window is the help's own: it has no owner, outlives the call, and one request after
// another reuses it.
QPointer<THelpViewer> HelpWindow;

template <typename TFunction> TFunction LookUp(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    if (!symbol) {
        throw EInOutError();
    }
    // The library hands out its functions as data pointers; POSIX guarantees the round trip.
    TFunction function = nullptr;
    static_assert(sizeof(function) == sizeof(symbol));
    std::memcpy(&function, &symbol, sizeof(function));
    return function;
}

TChmEntryPoints LoadEntryPoints()
{
    if (!HHControlLibrary) {
        HHControlLibrary = dlopen(HelpLibraryName().toLocal8Bit().constData(), RTLD_NOW);
    }
    if (!HHControlLibrary) {
        throw EInOutError();
    }
    TChmEntryPoints api;
    api.Open = LookUp<decltype(&chm_open)>(HHControlLibrary, "chm_open");
    api.Close = LookUp<decltype(&chm_close)>(HHControlLibrary, "chm_close");
    api.Resolve = LookUp<decltype(&chm_resolve_object)>(HHControlLibrary, "chm_resolve_object");
    api.Retrieve = LookUp<decltype(&chm_retrieve_object)>(HHControlLibrary, "chm_retrieve_object");
    return api;
}

// "C:/x/brv.chm::/Other/Logvane.htm" gives the file and "Other/Logvane.htm".
std::pair<QString, QString> SplitHelpFile(const QString& file)
{
    const qsizetype separator = file.indexOf(QLatin1String("::"));
    if (separator < 0) {
        return {file, QString()};
    }
    QString topic = file.mid(separator + 2);
    while (topic.startsWith(QLatin1Char('/'))) {
        topic.remove(0, 1);
    }
    return {file.left(separator), topic};
}

quint32 ReadWord(const QByteArray& bytes, qsizetype at)
{
    return static_cast<quint32>(static_cast<unsigned char>(bytes[at])) |
           static_cast<quint32>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

void DeleteHelpWindow()
{
    delete HelpWindow.data();
}

} // namespace

QString HelpLibraryName()
{
    if (!LibraryNameOverride.isEmpty()) {
        return LibraryNameOverride;
    }
    const QString fromEnvironment = qEnvironmentVariable("BRV_HELP_LIBRARY");
    return fromEnvironment.isEmpty() ? QString::fromLatin1(DefaultHelpLibrary) : fromEnvironment;
}

void SetHelpLibraryName(const QString& name)
{
    LibraryNameOverride = name;
    HHControlLibrary = nullptr; // the old handle stays open, as a loaded library always does
}

QString HelpFileName()
{
    return DataFilePath(ProgramLanguage() == TLanguage::English ? QStringLiteral("brv-en.chm")
                                                                : QStringLiteral("brv.chm"));
}

QString DecodeHelpText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError()) {
        return text;
    }
    QStringDecoder chinese("GB18030");
    return chinese.isValid() ? chinese(bytes) : QString::fromLatin1(bytes);
}

TChmFile::TChmFile(const TChmEntryPoints& api, chmFile* handle, const QString& path)
    : FApi(std::make_unique<TChmEntryPoints>(api))
    , FHandle(handle)
    , FFileName(path)
{
    ReadSystemData();
}

TChmFile::~TChmFile()
{
    FApi->Close(FHandle);
}

std::unique_ptr<TChmFile> TChmFile::Open(const TChmEntryPoints& api, const QString& path)
{
    chmFile* handle = api.Open(QFile::encodeName(path).constData());
    if (!handle) {
        return nullptr;
    }
    return std::unique_ptr<TChmFile>(new TChmFile(api, handle, path));
}

std::optional<QByteArray> TChmFile::Read(const QString& path) const
{
    QByteArray name = path.toUtf8();
    if (!name.startsWith('/')) {
        name.prepend('/');
    }
    chmUnitInfo unit{};
    if (FApi->Resolve(FHandle, name.constData(), &unit) != CHM_RESOLVE_SUCCESS) {
        return std::nullopt;
    }
    // A help page is small; anything past a few megabytes is a damaged directory entry.
    constexpr LONGUINT64 MaxObjectSize = 64u << 20;
    if (unit.length > MaxObjectSize) {
        return std::nullopt;
    }
    QByteArray content(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    const LONGINT64 read = FApi->Retrieve(FHandle,
                                          &unit,
                                          reinterpret_cast<unsigned char*>(content.data()),
                                          0,
                                          static_cast<LONGINT64>(unit.length));
    if (read < 0) {
        return std::nullopt;
    }
    content.truncate(static_cast<qsizetype>(read));
    return content;
}

// The system data is a version word followed by records of a 16-bit code, a 16-bit length and
// that many bytes; the texts among them end with a NUL.
void TChmFile::ReadSystemData()
{
    enum : quint32
    {
        ContentsFileCode = 0,
        DefaultTopicCode = 2,
        TitleCode = 3
    };
    const std::optional<QByteArray> system = Read(QStringLiteral("/#SYSTEM"));
    if (system) {
        qsizetype at = 4;
        while (at + 4 <= system->size()) {
            const quint32 code = ReadWord(*system, at);
            const qsizetype length = ReadWord(*system, at + 2);
            at += 4;
            if (at + length > system->size()) {
                break;
            }
            QByteArray value = system->mid(at, length);
            const qsizetype end = value.indexOf('\0');
            if (end >= 0) {
                value.truncate(end);
            }
            if (code == ContentsFileCode) {
                FContentsFile = DecodeHelpText(value);
            } else if (code == DefaultTopicCode) {
                FDefaultTopic = DecodeHelpText(value);
            } else if (code == TitleCode) {
                FTitle = DecodeHelpText(value);
            }
            at += length;
        }
    }
    if (FDefaultTopic.isEmpty()) {
        FDefaultTopic = QStringLiteral("index.htm");
    }
}

QWidget* HtmlHelp(QWidget* caller, const QString& file, quint32 command, quintptr data)
{
    Q_UNUSED(caller); // the help window has no owner window, whoever asks
    Q_UNUSED(data);
    const TChmEntryPoints api = LoadEntryPoints();
    if (command != HhDisplayTopic && command != HhDisplayToc) {
        return nullptr;
    }
    const auto [path, topic] = SplitHelpFile(file);
    std::unique_ptr<TChmFile> helpFile = TChmFile::Open(api, path);
    if (!helpFile) {
        return nullptr;
    }
    if (!HelpWindow) {
        HelpWindow = new THelpViewer;
        HelpWindow->setAttribute(Qt::WA_DeleteOnClose);
        HelpWindow->setAttribute(Qt::WA_QuitOnClose, false); // the main window ends the program
        static const bool cleanupAdded = [] {
            qAddPostRoutine(DeleteHelpWindow);
            return true;
        }();
        Q_UNUSED(cleanupAdded);
    }
    HelpWindow->SetFile(std::move(helpFile));
    if (command == HhDisplayToc || topic.isEmpty()) {
        HelpWindow->ShowContents();
    } else {
        HelpWindow->ShowTopic(topic);
    }
    HelpWindow->show();
    HelpWindow->raise();
    HelpWindow->activateWindow();
    return HelpWindow;
}

QWidget* DisplayHelpTopic(const QString& topic)
{
    return HtmlHelp(nullptr, HelpFileName() + QStringLiteral("::/") + topic, HhDisplayTopic, 0);
}

QWidget* DisplayHelpContents()
{
    return HtmlHelp(nullptr, HelpFileName(), HhDisplayToc, 0);
}

void ShowHelpTopic(QWidget* parent, const QString& topic)
{
    try {
        if (topic.isEmpty()) {
            DisplayHelpContents();
        } else {
            DisplayHelpTopic(topic);
        }
    } catch (...) {
        // A new dialog for every failure, so every failed request shows it.
        THelpErrorForm form(parent);
        form.exec();
    }
}

} // namespace brv::ui

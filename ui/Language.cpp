/*
 * Keeps the process's one language and its translators. ChooseLanguage picks a language,
 * InstallLanguage records it and loads the matching file, and ProgramLanguage reports it. The
 * translators live in file-scope pointers, so each install drops the earlier ones first.
 */
#include "ui/Language.h"

#include <memory>

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QTranslator>

#include "ui/DataFiles.h"

namespace brv::ui {

namespace {

TLanguage Current = TLanguage::Chinese;
std::unique_ptr<QTranslator> ProgramTranslator;
std::unique_ptr<QTranslator> QtTranslator;

// Only the prefix counts, in any case: "zh_CN" and "ZH-tw" give Chinese, while "en_US" or an empty
// name give English.
TLanguage LanguageOf(const QString& name)
{
    return name.startsWith(QLatin1String("zh"), Qt::CaseInsensitive) ? TLanguage::Chinese
                                                                     : TLanguage::English;
}

std::unique_ptr<QTranslator> Load(const QString& file, const QString& folder)
{
    auto translator = std::make_unique<QTranslator>();
    // A translator is kept only once it is loaded and installed; otherwise it is destroyed here
    // and nullptr is stored.
    if (!translator->load(file, folder) || !QCoreApplication::installTranslator(translator.get())) {
        return nullptr;
    }
    return translator;
}

} // namespace

TLanguage ChooseLanguage(std::string_view stored)
{
    // The variable wins over the stored choice: tests and scripts set it to get one language.
    if (const QString forced = qEnvironmentVariable("BRV_LANG"); !forced.isEmpty()) {
        return LanguageOf(forced);
    }
    if (stored == "zh") {
        return TLanguage::Chinese;
    }
    if (stored == "en") {
        return TLanguage::English;
    }
    return LanguageOf(QLocale().name());
}

TLanguage ProgramLanguage()
{
    return Current;
}

void InstallLanguage(TLanguage language)
{
    // Destroying the earlier call's translators first keeps one language's files from staying next
    // to another's.
    ProgramTranslator.reset();
    QtTranslator.reset();
    Current = language;
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (language == TLanguage::English) {
        // The program's texts are Chinese in the code; Qt's own are English already.
        ProgramTranslator =
            Load(QStringLiteral("brv_en.qm"), DataFilePath(QStringLiteral("translations")));
    } else {
        // Chinese needs only Qt's own strings, because the program's source texts are Chinese.
        QtTranslator = Load(QStringLiteral("qtbase_zh_CN.qm"), qtFolder);
    }
}

} // namespace brv::ui

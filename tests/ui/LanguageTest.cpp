// One language per window: every text a window shows (captions, labels, buttons, tooltips,
// actions, headers) is English in the English program and the product's own Chinese in the
// Chinese one; Qt's own dialogs follow.

#include "ui/Language.h"

#include <filesystem>
#include <fstream>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "settings/OptionsIO.h"
#include "tests/ui/Control.h"
#include "ui/About.h"
#include "ui/HelpError.h"
#include "ui/Main.h"
#include "ui/MessageBox.h"
#include "ui/Options.h"
#include "ui/RunTexts.h"
#include "ui/StatusBar.h"

using brv::test::Control;
using brv::ui::TLanguage;

namespace {

// A text counts as Chinese if any character lies in the CJK punctuation, CJK ideograph or
// full-width form ranges; an empty text never does.
bool HasChinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x3000 && c.unicode() <= 0x303f) || // CJK punctuation
               (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff) ||
               (c.unicode() >= 0xff00 && c.unicode() <= 0xffef); // full-width forms
    });
}

// Every text the window or one of its children shows.
QStringList TextsOf(const QWidget& window)
{
    // The window's own title comes first; each child widget then adds its tooltip and title, which
    // are often empty.
    QStringList texts{window.windowTitle()};
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        texts << widget->toolTip() << widget->windowTitle();
        // The casts are tried in order and at most one branch adds a text, so a widget matching
        // several types is read only by the first that fits.
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            texts << button->text();
        } else if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
            texts << box->title();
        } else if (const auto* panel = qobject_cast<const brv::ui::TStatusPanel*>(widget)) {
            texts << panel->Text();
        } else if (const auto* tree = qobject_cast<const QTreeWidget*>(widget)) {
            for (int column = 0; column < tree->columnCount(); ++column) {
                texts << tree->headerItem()->text(column);
            }
        }
    }
    // Actions are not widgets, so they are gathered in a second pass, each with its text and
    // tooltip.
    for (const QAction* action : window.findChildren<QAction*>()) {
        texts << action->text() << action->toolTip();
    }
    // Empty entries from controls without a tooltip or title are dropped, so callers see only
    // texts that are actually shown.
    texts.removeAll(QString());
    return texts;
}

} // namespace

class LanguageTest : public QObject
{
    Q_OBJECT

private:
    // The dialogs as each language shows them, built afresh after the language is installed.
    static QList<QStringList> DialogTexts(TLanguage language)
    {
        brv::ui::InstallLanguage(language);
        brv::ui::TOptionsForm options;
        brv::ui::TAboutForm about;
        brv::ui::THelpErrorForm helpError;
        // The order is fixed, options at 0, about at 1 and help error at 2, and the forms live
        // only until return, after their texts have been copied.
        return {TextsOf(options), TextsOf(about), TextsOf(helpError)};
    }

    // The main window after a folder run over one page, as each language shows it.
    static QStringList MainWindowTexts(TLanguage language)
    {
        brv::ui::InstallLanguage(language);
        QTemporaryDir temp;
        const std::string site = temp.filePath(QStringLiteral("site")).toStdString();
        std::filesystem::create_directories(site);
        std::ofstream(site + "/a.htm") << "<p>  a   page  </p>\n";
        // Both the stored settings file and the in-memory options are cleared, so the window
        // starts from defaults and not from an earlier test's state.
        std::filesystem::remove(brv::settings::SettingsFilePath());
        brv::settings::ProgramOptions = {};
        brv::ui::TMainForm form({QStringLiteral("brv")});
        form.show();
        // Setting the folder text selects the folder side, so the run covers the temporary site
        // and its one page, a.htm.
        Control<QComboBox>(form, "FolderComboBox")->setEditText(QString::fromStdString(site));
        // The preset answers the confirmation question the run asks, so no box waits for a user.
        brv::ui::TMessageBox::SetNextAnswer(brv::ui::TMessageAnswer::Yes);
        // the run goes on a worker thread; its totals are shown when it has ended
        QSignalSpy finished(&form, &brv::ui::TMainForm::RunFinished);
        Control<QAction>(form, "OptimizeAction")->trigger();
        // Processes events until RunFinished is emitted or QSignalSpy's default timeout passes.
        finished.wait();
        QStringList texts = TextsOf(form);
        // The confirmation box is answered by the preset and never shown, so its caption and text
        // come from the message box's record of the last box asked for.
        texts << brv::ui::TMessageBox::LastShown().Caption
              << brv::ui::TMessageBox::LastShown().Text;
        return texts;
    }

private slots:
    // A row's reason in English reads as brv-cli's rows give it, blanks and all.
    void EnglishReasonsKeepTheirWords()
    {
        using namespace brv::batch;
        // The reasons are read in English, and Chinese is installed again at the end so later
        // tests do not inherit English.
        brv::ui::InstallLanguage(TLanguage::English);
        TFileItem text = LeftItem("/w/a.htm", 9, TLeftReason::Check);
        // An empty new value in a text difference reads as nothing after the arrow.
        text.Difference = {brv::verify::TDifferenceKind::Text, "html>body>p", "a b", ""};
        TFileItem deep = LeftItem("/w/a.htm", 9, TLeftReason::Check);
        // For nesting, the third field carries the depth, here 600, and the path and last field
        // stay empty.
        deep.Difference = {brv::verify::TDifferenceKind::Nesting, {}, "600", {}};
        TFileItem same = LeftItem("/w/b.htm", 9, TLeftReason::SameFile);
        same.SameAs = "/w/a.htm";
        TFileItem inPlace = MakeFileItem("/w/a.htm", 9, 8);
        inPlace.Note = TFileNote::ReplacedInPlace;
        const std::pair<TFileItem, const char*> cases[] = {
            {text, "left as it was: would change: text at html>body>p: \"a b\" -> nothing"},
            {deep, "left as it was: not checked: elements nested 600 deep"},
            {same, "left as it was: the same file as /w/a.htm"},
            {FailedItem("/w/a.htm", {TStage::Manifest, TFileError::NoSpace, {}}),
             "backup failed: manifest: no space left on the device; left untouched"},
            {FailedItem("/w/d", {TStage::List, TFileError::AccessDenied, {}}),
             "cannot list the folder: access denied"},
            {inPlace, "replaced in place"},
        };
        // Each case compares the whole reason text, so a changed word, blank or punctuation mark
        // fails that case.
        for (const auto& [item, english] : cases) {
            QCOMPARE(brv::ui::ReasonText(item), QString::fromUtf8(english));
        }
        brv::ui::InstallLanguage(TLanguage::Chinese);
    }

    // The status bar's new words in English, after a preview and with rows the totals leave out.
    void EnglishSummaryReadsAsSentences()
    {
        brv::ui::InstallLanguage(TLanguage::English);
        // Two files, sizes 2000 and 1500 (1500 / 2000 = 75%), 3 rows left as they were and 1
        // failed.
        const brv::batch::TSummary summary{2, 2000, 1500, 3, 1};
        // True selects the preview wording, and the blank padding around the count is part of the
        // expected text.
        QCOMPARE(brv::ui::SummaryCountText(summary, true),
                 QStringLiteral(" 2 files would be compressed        "));
        const QString totals = brv::ui::SummaryTotalsText(summary);
        // With one row left and none failed, the singular wording is used and no failed part
        // follows.
        const QString one = brv::ui::SummaryTotalsText({2, 2000, 1500, 1, 0});
        // Both texts are built while English is installed; Chinese is restored before the checks,
        // so a failing check cannot leave English behind.
        brv::ui::InstallLanguage(TLanguage::Chinese);
        QVERIFY2(totals.endsWith(QStringLiteral("75%; 3 left as they were; 1 failed")),
                 qPrintable(totals));
        QVERIFY2(one.endsWith(QStringLiteral("75%; 1 left as it was")), qPrintable(one));
    }

    void EnglishMainWindowShowsNoChinese()
    {
        const QStringList texts = MainWindowTexts(TLanguage::English);
        // The count text is accepted with or without its surrounding blanks.
        QVERIFY(texts.contains(QStringLiteral("1 files compressed")) ||
                texts.contains(QStringLiteral(" 1 files compressed        ")));
        for (const QString& text : texts) {
            QVERIFY2(!HasChinese(text), qPrintable(text));
        }
    }

    void ChineseMainWindowShowsItsSourceTexts()
    {
        const QStringList texts = MainWindowTexts(TLanguage::Chinese);
        // Each listed text must match one of the window's texts whole, blanks included; a text
        // that only contains it does not count.
        for (const char* text : {"压缩",
                                 "停止",
                                 "选项",
                                 "帮助",
                                 "关于",
                                 "压缩文件",
                                 "压缩文件夹中的文件",
                                 "文件",
                                 "浏览...",
                                 "过滤",
                                 "文件夹",
                                 "包含子文件夹",
                                 "名称",
                                 "路径",
                                 "原始大小",
                                 "压缩大小",
                                 "比率",
                                 "免费",
                                 "请读取更多信息在这个程序的帮助或 ",
                                 " 1 文件已压缩        ",
                                 "确认   "}) {
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        }
    }

    // Runs once after all tests and leaves the program in Chinese, whatever language the last test
    // installed.
    void cleanupTestCase() { brv::ui::InstallLanguage(TLanguage::Chinese); }

    void EnglishDialogsShowNoChinese()
    {
        for (const QStringList& texts : DialogTexts(TLanguage::English)) {
            // More than three texts per dialog keeps an empty or near-empty list from passing the
            // check below with nothing in it.
            QVERIFY(texts.size() > 3);
            for (const QString& text : texts) {
                QVERIFY2(!HasChinese(text), qPrintable(text));
            }
        }
    }

    // The Chinese dialogs show their source texts byte for byte: no translation touches them.
    void ChineseDialogsShowTheirSourceTexts()
    {
        const QList<QStringList> texts = DialogTexts(TLanguage::Chinese);
        const char* const optionsTexts[] = {"选项",
                                            "确定",
                                            "取消",
                                            "压缩",
                                            "其它",
                                            "合并行",
                                            "去掉多余的空格字符",
                                            "去掉无用的引号",
                                            "替换一些标记用较短的",
                                            "去掉 HTML 注释",
                                            "去掉 <!DOCTYPE ...> 标记",
                                            "去掉 meta 标记(分号隔开):",
                                            "创建备份"};
        for (const char* text : optionsTexts) {
            QVERIFY2(texts[0].contains(QString::fromUtf8(text)), text);
        }
        // These texts are compared whole, so their trailing blanks are checked too.
        for (const char* text : {"关于", "版本 1.14", "Brevitor 网站   ", "确定"}) {
            QVERIFY2(texts[1].contains(QString::fromUtf8(text)), text);
        }
        QVERIFY(texts[2].contains(QStringLiteral("Brevitor 帮助")));
    }

    // Qt's own buttons and dialogs speak the program's language.
    void QtsOwnTextsFollow()
    {
        brv::ui::InstallLanguage(TLanguage::Chinese);
        // The QPlatformTheme and QFileDialog contexts hold Qt's own button and file-dialog texts;
        // under Chinese both must come back with Chinese characters.
        QVERIFY(HasChinese(QCoreApplication::translate("QPlatformTheme", "&Yes")));
        QVERIFY(HasChinese(QCoreApplication::translate("QFileDialog", "Look in:")));
        brv::ui::InstallLanguage(TLanguage::English);
        // In English the source text comes back unchanged, mark included.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
    }

    // BRV_LANG wins over the stored choice, and the stored choice over the locale.
    void LocalePicksTheLanguage_data()
    {
        QTest::addColumn<QByteArray>("forced");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("chinese");
        // An unknown stored value such as fr, or an empty one, counts as no choice and lets the
        // locale decide; the zh_CN and zh_TW locales both give Chinese.
        QTest::newRow("Chinese locale") << QByteArray() << "auto"
                                        << "zh_CN" << true;
        QTest::newRow("Taiwanese locale") << QByteArray() << "auto"
                                          << "zh_TW" << true;
        QTest::newRow("German locale") << QByteArray() << "auto"
                                       << "de_DE" << false;
        QTest::newRow("C locale") << QByteArray() << "auto"
                                  << "C" << false;
        QTest::newRow("forced English") << QByteArray("en") << "auto"
                                        << "zh_CN" << false;
        QTest::newRow("forced Chinese") << QByteArray("zh") << "auto"
                                        << "en_US" << true;
        QTest::newRow("stored Chinese") << QByteArray() << "zh"
                                        << "en_US" << true;
        QTest::newRow("stored English") << QByteArray() << "en"
                                        << "zh_CN" << false;
        // A forced value with a country part, en_US, still counts as English and outranks a stored
        // zh.
        QTest::newRow("forced over stored") << QByteArray("en_US") << "zh"
                                            << "zh_CN" << false;
        QTest::newRow("unknown stored") << QByteArray() << "fr"
                                        << "zh_CN" << true;
        QTest::newRow("empty stored") << QByteArray() << ""
                                      << "de_DE" << false;
    }

    void LocalePicksTheLanguage()
    {
        QFETCH(QByteArray, forced);
        QFETCH(QString, stored);
        QFETCH(QString, locale);
        QFETCH(bool, chinese);
        // The default locale is restored and BRV_LANG unset after the call, so no row's setting
        // leaks into the next row or test.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        // An empty forced value sets BRV_LANG to an empty string, which these rows treat as not
        // forced.
        qputenv("BRV_LANG", forced);
        const TLanguage chosen = brv::ui::ChooseLanguage(stored.toStdString());
        qunsetenv("BRV_LANG");
        QLocale::setDefault(before);
        QCOMPARE(chosen == TLanguage::Chinese, chinese);
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"

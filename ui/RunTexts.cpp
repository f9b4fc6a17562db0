#include "ui/RunTexts.h"

#include <QCoreApplication>
#include <QLocale>

namespace brv::ui {

namespace {

// Longer phrases first, so that one holding another is replaced whole.
const char* const Phrases[] = {
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "设置文件不是普通文件,已使用默认设置"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "设置文件大于 16 MB,已使用默认设置"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "设置文件无法读取,已使用默认设置"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "未指定文件夹"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "文件夹不存在"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "未指定文件"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "文件不存在"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "必须指定过滤"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "过滤无效"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "备份被允许"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "备份文件夹是"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "备份被禁止"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "压缩文件在"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "文件已压缩"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "压缩文件"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "压缩中"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "创建文件列表..."),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "原始大小:"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "压缩大小:"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "比率:"),
    QT_TRANSLATE_NOOP("brv::ui::TRunTexts", "确认"),
};

const char* const TotalsPhrase = "原始大小:";

} // namespace

QString RunText(const std::string& text)
{
    QString shown = QString::fromStdString(text);
    // The totals hold no text but the sizes, whose '.' is a decimal point.
    if (shown.contains(QString::fromUtf8(TotalsPhrase))) {
        shown.replace(QLatin1Char('.'), QLocale().decimalPoint());
    }
    for (const char* phrase : Phrases) {
        const QString translated = QCoreApplication::translate("brv::ui::TRunTexts", phrase);
        shown.replace(QString::fromUtf8(phrase), translated);
    }
    return shown;
}

} // namespace brv::ui

/*
 * Computes each answer on the first call, from the primary screen's colour depth or the
 * application style's name, and caches it in a static. Later changes to the screen or the style
 * are not seen.
 */
#include "ui/WindowsXPLib.h"

#include <QApplication>
#include <QScreen>
#include <QStyle>

namespace brv::ui {

bool IsWinXP()
{
    static const bool alphaScreen = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr && screen->depth() >= 24;
    }();
    return alphaScreen;
}

bool ThemesAvailable()
{
    static const bool themed = [] {
        const QStyle* style = QApplication::style();
        return style != nullptr &&
               style->name().compare(QStringLiteral("windows"), Qt::CaseInsensitive) != 0;
    }();
    return themed;
}

} // namespace brv::ui

#pragma once
// What the desktop under the program can show. Both answers are taken once, after the
// application object exists, and never change while the program runs.

namespace brv::ui {

/// True when the screen shows images with an alpha channel blended (a colour depth of 24 bits or
/// more); the advertising panel then shows its icon with soft, alpha-blended edges.
bool IsWinXP();

/// True when the widgets are drawn by a style that follows a visual theme, false under the plain
/// "windows" style, which draws the classic flat controls.
bool ThemesAvailable();

} // namespace brv::ui

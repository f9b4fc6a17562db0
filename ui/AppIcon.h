#pragma once
// The program's own look: its icon, drawn rather than loaded, and the font of its dialogs.

#include <QFont>
#include <QIcon>
#include <QImage>

namespace brv::ui {

/// The program's icon at 16, 32 and 48 pixels: a page squeezed between two arrows.
QIcon ProgramIcon();

/// The program's icon drawn at size x size pixels on a transparent ground.
QImage ProgramIconImage(int size);

/// The dialogs' font: "宋体" at 12 pixels, or the first installed Chinese face in its place.
QFont ProgramFont();

} // namespace brv::ui

#pragma once
// Hands documents and web addresses to the desktop's default handler.

#include <QString>

namespace brv::ui {

/// Opens a web address (anything with a scheme, such as "https://...") or a file path with the
/// desktop's default program; false when no handler took it. Callers ignore the answer.
bool OpenWithShell(const QString& target);

/// The folder a folder browser starts in: the desktop's folder (XDG_DESKTOP_DIR) when it exists,
/// else the home folder.
QString DesktopFolder();

} // namespace brv::ui

#include "ui/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace brv::ui {

QString DataFilePath(const QString& name)
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(name);
    if (QFileInfo::exists(beside)) {
        return beside;
    }
    // The data folder relative to the program's folder keeps an installed tree movable.
    const QString installed = QDir::cleanPath(
        programFolder.filePath(QStringLiteral(BRV_DATA_FOLDER_FROM_PROGRAM "/") + name));
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace brv::ui

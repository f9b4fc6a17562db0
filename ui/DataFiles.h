#pragma once
// Where the program finds the files it ships with (the help, the translations): beside the
// program in a build tree, in the data folder of its prefix once installed.

#include <QString>

namespace brv::ui {

/// The path of the shipped file name: beside the program when it is there, else in the
/// installed data folder when it is there, else beside the program.
QString DataFilePath(const QString& name);

} // namespace brv::ui

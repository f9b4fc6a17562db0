// Writes the program's icon as DIR/NxN/apps/NAME.png for each size N given:
// brv_icon_render DIR NAME N...

#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QString>

#include "ui/AppIcon.h"

// Renders the program icon once per size argument and saves each as a PNG under DIR/NxN/apps,
// stopping at the first failure with exit code 1 (files already written stay). A non-numeric size
// parses as 0 and fails the size check. With fewer than three arguments it prints usage and
// returns 2.
int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: brv_icon_render DIR NAME SIZE...\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file =
            root.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
        if (size <= 0 || !root.mkpath(folder) ||
            !brv::ui::ProgramIconImage(size).save(file, "PNG")) {
            std::fprintf(stderr, "brv_icon_render: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

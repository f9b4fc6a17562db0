// Where the folder browser starts: the desktop's folder of the XDG user folders when it exists,
// else the home folder.

#include "ui/Shell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class ShellTest : public QObject
{
    Q_OBJECT

private slots:
    void BrowserStartsOnTheDesktopWhenThereIsOne()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config")));
        QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
        dirs.close();

        // Named but not there: the home folder.
        QCOMPARE(brv::ui::DesktopFolder(), home.path());
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Schreibtisch")));
        QCOMPARE(brv::ui::DesktopFolder(), home.filePath(QStringLiteral("Schreibtisch")));

        qputenv("HOME", oldHome);
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
};

QTEST_GUILESS_MAIN(ShellTest)
#include "ShellTest.moc"

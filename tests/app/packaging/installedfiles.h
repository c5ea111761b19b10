/*
 * Lists the files the install places below its prefix, shared by the install test and the package
 * test, which puts ./usr/ in front of each path. The icon entries come from one list of sizes
 * through installedIconPath, so both tests check the same paths.
 */
#pragma once

#include <QList>
#include <QString>

// Every file the build installs, as a path below the install prefix: what
// `cmake --install` puts there and what the package carries below /usr.
struct InstalledFile
{
    QString what;
    QString path;
};

// Sizes in pixels, each giving one hicolor icon entry. The install test compares size 32 byte for
// byte against the source icon.
inline const QList<int> installedIconSizes{32, 48, 64, 128, 256};

inline QString installedIconPath(int size, const QString& name = QStringLiteral("zelvora2000"))
{
    // The size fills both %1 places, so size 48 gives share/icons/hicolor/48x48/apps/<name>.png.
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(name);
}

inline QList<InstalledFile> installedFiles()
{
    QList<InstalledFile> files{
        {QStringLiteral("program, where Debian puts games"), QStringLiteral("games/zelvora2000")},
        {QStringLiteral("desktop entry"), QStringLiteral("share/applications/zelvora2000.desktop")},
        {QStringLiteral("AppStream metainfo"),
         QStringLiteral("share/metainfo/org.example.zelvora2000.metainfo.xml")},
        {QStringLiteral("manual page"), QStringLiteral("share/man/man6/zelvora2000.6.gz")},
        {QStringLiteral("German manual page"), QStringLiteral("share/man/de/man6/zelvora2000.6.gz")},
        {QStringLiteral("copyright"), QStringLiteral("share/doc/zelvora2000/copyright")},
        {QStringLiteral("changelog"), QStringLiteral("share/doc/zelvora2000/changelog.gz")},
    };
    for (int size : installedIconSizes)
        files.append({QStringLiteral("icon %1x%1").arg(size), installedIconPath(size)});
    return files;
}

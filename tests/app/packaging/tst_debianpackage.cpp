// The Debian package CPack builds from this build tree: its dependencies (read from
// the program by dpkg-shlibdeps, plus the font package), the files it carries, its
// licence and changelog, and what lintian, Debian's package checker, finds in it.
#include "tests/app/packaging/installedfiles.h"
#include "tests/app/packaging/toolrun.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class DebianPackageTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void dependsOn_data();
    void dependsOn();
    void control();
    void carries_data();
    void carries();
    void copyrightNamesTheMitLicence();
    void changelogStartsWithThisVersion();
    void lintianFindsNoErrorOrWarning();

private:
    QString field(const QString& name) const;
    QStringList metainfoFindings() const;
    QString unpacked(const QString& path) const { return contents_.filePath(path); }

    QTemporaryDir output_;
    QTemporaryDir contents_;
    QString package_;
};

void DebianPackageTest::initTestCase()
{
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (packages dpkg, dpkg-dev)").arg(tool)));
    }
    QVERIFY(output_.isValid());
    const ToolRun run = runTool(QStringLiteral(ZELVORA_CPACK_COMMAND),
                                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                 QStringLiteral(ZELVORA_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                                 output_.path()},
                                300000);
    QVERIFY2(run.succeeded(), qPrintable(run.output));
    const QStringList packages = QDir(output_.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    package_ = output_.filePath(packages.first());
    QVERIFY(contents_.isValid());
    const ToolRun unpack =
        runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), package_, contents_.path()});
    QVERIFY2(unpack.succeeded(), qPrintable(unpack.output));
}

QString DebianPackageTest::field(const QString& name) const
{
    const ToolRun run = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), package_, name});
    return run.succeeded() ? run.output.trimmed() : QString();
}

void DebianPackageTest::dependsOn_data()
{
    QTest::addColumn<QString>("relation");
    QTest::addColumn<QString>("package");
    QTest::newRow("the fonts the forms name") << "Depends"
                                              << "fonts-dejavu-extra";
    QTest::newRow("Qt Widgets, found by shlibdeps") << "Depends"
                                                    << "libqt6widgets6";
    QTest::newRow("the X connection of the taskbar entry") << "Depends"
                                                           << "libxcb1";
    QTest::newRow("the C++ runtime") << "Depends"
                                     << "libstdc++6";
    QTest::newRow("German captions for the boxes' buttons") << "Recommends"
                                                            << "qt6-translations-l10n";
    QTest::newRow("sessions without an X server") << "Recommends"
                                                  << "qt6-wayland";
}

void DebianPackageTest::dependsOn()
{
    QFETCH(QString, relation);
    QFETCH(QString, package);
    QStringList names;
    for (const QString& alternatives : field(relation).split(u','))
        names << alternatives.trimmed().section(QRegularExpression(QStringLiteral("[ (]")), 0, 0);
    QVERIFY2(names.contains(package), qPrintable(names.join(QStringLiteral(", "))));
}

void DebianPackageTest::control()
{
    QCOMPARE(field(QStringLiteral("Package")), QStringLiteral("zelvora2000"));
    QCOMPARE(field(QStringLiteral("Section")), QStringLiteral("games"));
    QVERIFY2(field(QStringLiteral("Maintainer")).endsWith(QLatin1String("@example.org>")),
             qPrintable(field(QStringLiteral("Maintainer"))));
}

void DebianPackageTest::carries_data()
{
    QTest::addColumn<QString>("path");
    for (const InstalledFile& file : installedFiles())
        QTest::newRow(qPrintable(file.what)) << QStringLiteral("./usr/") + file.path;
}

void DebianPackageTest::carries()
{
    QFETCH(QString, path);
    const ToolRun run = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), package_});
    QVERIFY2(run.succeeded(), qPrintable(run.output));
    // Each line ends with the path, after mode, owner, size and date.
    const QRegularExpression line(QStringLiteral("\\s%1$").arg(QRegularExpression::escape(path)),
                                  QRegularExpression::MultilineOption);
    QVERIFY2(line.match(run.output).hasMatch(), qPrintable(run.output));
}

// In the machine-readable format, whose header lintian checks; the licence is ours to name.
void DebianPackageTest::copyrightNamesTheMitLicence()
{
    const QString copyright =
        QString::fromUtf8(readAll(unpacked(QStringLiteral("usr/share/doc/zelvora2000/copyright"))));
    QVERIFY2(copyright.startsWith(QLatin1String(
                 "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")),
             qPrintable(copyright));
    static const QRegularExpression allFiles(QStringLiteral("^Files: \\*\nCopyright: .+\nLicense: MIT$"),
                                             QRegularExpression::MultilineOption);
    QVERIFY2(allFiles.match(copyright).hasMatch(), qPrintable(copyright));
}

// lintian reads the changelog's format but not whether its latest entry is this version.
void DebianPackageTest::changelogStartsWithThisVersion()
{
    const ToolRun run =
        runTool(QStringLiteral("gzip"),
                {QStringLiteral("-dc"), unpacked(QStringLiteral("usr/share/doc/zelvora2000/changelog.gz"))});
    QVERIFY2(run.succeeded(), qPrintable(run.output));
    const QString firstLine = run.output.section(u'\n', 0, 0);
    QCOMPARE(firstLine.section(u' ', 0, 1),
             QStringLiteral("zelvora2000 (%1)").arg(field(QStringLiteral("Version"))));
}

// The default profile, as a maintainer runs it. This tree's package is as good a subject
// as a release build's: lintian judges the control data, the paths, the manual page and
// the documents, which are the same in both, and the sanitizer runtimes the program
// depends on here draw no tag of their own.
void DebianPackageTest::lintianFindsNoErrorOrWarning()
{
    const ToolRun run = runTool(QStringLiteral("lintian"), {package_}, 240000);
    if (!run.started)
        QSKIP("lintian is not installed (package lintian)");
    QVERIFY2(run.finished, qPrintable(run.output));
    // A tag is a line "E: <package>: <tag> ..."; lintian also warns about running as root.
    static const QRegularExpression tag(QStringLiteral("^([EW]): zelvora2000: (\\S+)"),
                                        QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : tag.globalMatch(run.output)) {
        // Newer lintian runs appstream's validation, which fails for want of a homepage
        // the project does not have: accepted while that is appstream's only finding.
        const bool knownFinding =
            match.captured(1) == QLatin1String("W") &&
            match.captured(2) == QLatin1String("appstream-metadata-validation-failed") &&
            metainfoFindings() == QStringList{QStringLiteral("url-homepage-missing")};
        QVERIFY2(knownFinding, qPrintable(run.output));
    }
    QVERIFY2(run.succeeded(), qPrintable(run.output));
}

QStringList DebianPackageTest::metainfoFindings() const
{
    const ToolRun run =
        runTool(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--no-color"),
                 unpacked(QStringLiteral("usr/share/metainfo/org.example.zelvora2000.metainfo.xml"))});
    static const QRegularExpression finding(QStringLiteral("^[EWIP]: [^:]*:[^:]*: (\\S+)"),
                                            QRegularExpression::MultilineOption);
    QStringList findings;
    for (const QRegularExpressionMatch& match : finding.globalMatch(run.output))
        findings << match.captured(1);
    return findings;
}

QTEST_GUILESS_MAIN(DebianPackageTest)
#include "tst_debianpackage.moc"

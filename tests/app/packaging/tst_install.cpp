// What `cmake --install` puts into a prefix: the program, the desktop entry, the
// AppStream description, the icons, the manual page, the copyright and the changelog,
// checked in a fresh temporary prefix. The entry's keys are read by
// test_desktop_entry.py.
#include "tests/app/packaging/installedfiles.h"
#include "tests/app/packaging/toolrun.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The tests read these paths below the prefix, and their last segments are also the names the
// metainfo must refer to.
const QString entryPath = QStringLiteral("share/applications/zelvora2000.desktop");
const QString metainfoPath = QStringLiteral("share/metainfo/org.example.zelvora2000.metainfo.xml");
const QString manualPath = QStringLiteral("share/man/man6/zelvora2000.6.gz");
const QString germanManualPath = QStringLiteral("share/man/de/man6/zelvora2000.6.gz");
// Debian's place for games, beside bin/.
const QString programDir = QStringLiteral("games/");

} // namespace

// Installs the build tree once into a temporary prefix, and every slot then reads from there
// through installed(). QTemporaryDir removes the prefix and its contents when the test object is
// destroyed.
class InstallTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installsFile_data();
    void installsFile();
    void iconIsTheOriginalEnlargedPixelByPixel_data();
    void iconIsTheOriginalEnlargedPixelByPixel();
    void originalIconIsInstalledUnchanged();
    void metainfoDescribesTheEntry();
    void desktopEntryValidates();
    void metainfoValidates();
    void manualPageRenders_data();
    void manualPageRenders();

private:
    QString installed(const QString& path) const { return prefix_.filePath(path); }

    QTemporaryDir prefix_;
};

void InstallTest::initTestCase()
{
    QVERIFY(prefix_.isValid());
    // The install goes below the temporary prefix given by --prefix, not into the prefix the build
    // was configured with.
    const ToolRun run = runTool(QStringLiteral(ZELVORA_CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(ZELVORA_BUILD_DIR),
                                 QStringLiteral("--prefix"), prefix_.path()});
    // If initTestCase fails, QtTest runs no other slot, and the cmake output becomes the failure
    // message.
    QVERIFY2(run.succeeded(), qPrintable(run.output));
}

void InstallTest::installsFile_data()
{
    QTest::addColumn<QString>("path");
    // One row per entry of the shared list, named by its description, so the package test checks
    // the same paths.
    for (const InstalledFile& file : installedFiles())
        QTest::newRow(qPrintable(file.what)) << file.path;
}

void InstallTest::installsFile()
{
    QFETCH(QString, path);
    QVERIFY2(QFile::exists(installed(path)), qPrintable(path));
    // Only the program below games/ must be executable, and by others too: ExeOther is the
    // world-execute bit.
    if (path.startsWith(programDir))
        QVERIFY(QFile::permissions(installed(path)) & QFileDevice::ExeOther);
}

void InstallTest::iconIsTheOriginalEnlargedPixelByPixel_data()
{
    QTest::addColumn<int>("size");
    // Rows are named like 48x48.
    for (int size : installedIconSizes)
        QTest::addRow("%dx%d", size, size) << size;
}

// Nearest neighbour: every pixel is the original's pixel it falls on, so no colour is
// blended and the lettering stays crisp.
void InstallTest::iconIsTheOriginalEnlargedPixelByPixel()
{
    QFETCH(int, size);
    // Both images are converted to ARGB32, so pixel() compares colours in one layout however each
    // PNG stores them.
    const QImage original = QImage(QStringLiteral(ZELVORA_ICON)).convertToFormat(QImage::Format_ARGB32);
    const QImage icon = QImage(installed(installedIconPath(size))).convertToFormat(QImage::Format_ARGB32);
    // The mapping below assumes a 32×32 source.
    QCOMPARE(original.size(), QSize(32, 32));
    QCOMPARE(icon.size(), QSize(size, size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Integer division maps each target pixel back to a source pixel. At size 48, x=2
            // gives 64/48=1 and x=3 gives 96/48=2. At size 64 each source pixel fills a 2×2 block,
            // and at size 32 the mapping is the identity.
            const QRgb expected = original.pixel(x * 32 / size, y * 32 / size);
            // Stops at the first differing pixel and reports both coordinates and both colours as
            // eight hex digits.
            if (icon.pixel(x, y) != expected)
                QFAIL(qPrintable(QStringLiteral("pixel (%1,%2) is #%3, the original's (%4,%5) is #%6")
                                     .arg(x)
                                     .arg(y)
                                     .arg(icon.pixel(x, y), 8, 16, QLatin1Char('0'))
                                     .arg(x * 32 / size)
                                     .arg(y * 32 / size)
                                     .arg(expected, 8, 16, QLatin1Char('0'))));
        }
    }
}

void InstallTest::originalIconIsInstalledUnchanged()
{
    // The 32 size must be the source file itself, byte for byte, not merely equal pixel for pixel.
    QCOMPARE(readAll(installed(installedIconPath(32))), readAll(QStringLiteral(ZELVORA_ICON)));
}

void InstallTest::metainfoDescribesTheEntry()
{
    QFile file(installed(metainfoPath));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString componentType, id, launchable, metadataLicense, projectLicense, contentRating;
    QStringList releases;
    // Component and releases are entered by continuing the loop, so their children come next.
    // Every other element is consumed whole, by skipCurrentElement for a release or by
    // readElementText below.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("component")) {
            componentType = xml.attributes().value(QLatin1String("type")).toString();
            continue;
        }
        if (xml.name() == QLatin1String("releases"))
            continue;
        if (xml.name() == QLatin1String("release")) {
            releases << xml.attributes().value(QLatin1String("version")).toString() + u' ' +
                            xml.attributes().value(QLatin1String("date")).toString();
            xml.skipCurrentElement();
            continue;
        }
        // content_rating keeps its value in an attribute. Its child elements are then skipped by
        // the readElementText call below.
        if (xml.name() == QLatin1String("content_rating"))
            contentRating = xml.attributes().value(QLatin1String("type")).toString();
        // SkipChildElements returns only the element's own text and leaves the reader at its end
        // element, ready for the next sibling.
        const QString text = xml.readElementText(QXmlStreamReader::SkipChildElements);
        if (xml.name() == QLatin1String("id"))
            id = text;
        else if (xml.name() == QLatin1String("launchable"))
            launchable = text;
        else if (xml.name() == QLatin1String("metadata_license"))
            metadataLicense = text;
        else if (xml.name() == QLatin1String("project_license"))
            projectLicense = text;
    }
    // A parse error also ends the loop, so it is checked before the fields, which would otherwise
    // just read as empty.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(componentType, QStringLiteral("desktop-application"));
    // The id plus .metainfo.xml must be the installed file's name, and launchable must be the
    // desktop entry's file name. Both names are taken from the paths above.
    QCOMPARE(id + QStringLiteral(".metainfo.xml"), metainfoPath.section(u'/', -1));
    QCOMPARE(launchable, entryPath.section(u'/', -1));
    QCOMPARE(metadataLicense, QStringLiteral("CC0-1.0"));
    QCOMPARE(projectLicense, QStringLiteral("MIT"));
    // Exactly one release, recorded as version, space, date.
    QCOMPARE(releases, QStringList{QStringLiteral("1.0 2026-12-15")});
    QCOMPARE(contentRating, QStringLiteral("oars-1.1"));
}

void InstallTest::desktopEntryValidates()
{
    const ToolRun run = runTool(QStringLiteral("desktop-file-validate"), {installed(entryPath)});
    if (!run.started)
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    // A nonzero exit means the validator found an error.
    QVERIFY2(run.succeeded(), qPrintable(run.output));
    // It also prints hints, which do not fail it: an entry as we mean it has none.
    QVERIFY2(run.output.trimmed().isEmpty(), qPrintable(run.output));
}

void InstallTest::metainfoValidates()
{
    const ToolRun run =
        runTool(QStringLiteral("appstreamcli"),
                {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
                 QStringLiteral("--no-color"), installed(metainfoPath)});
    if (!run.started)
        QSKIP("appstreamcli is not installed (package appstream)");
    // Only a timeout or a crash fails here. A nonzero exit alone does not, since a known warning
    // also makes the tool exit nonzero.
    QVERIFY2(run.finished, qPrintable(run.output));
    // Each finding is a line "<severity>: <id>:<line>: <tag> [<detail>]". Two are known:
    // the project has no homepage to name, and appstream before 1.0 does not know the
    // developer element yet.
    const ToolRun version = runTool(QStringLiteral("appstreamcli"), {QStringLiteral("--version")});
    static const QRegularExpression before1(QStringLiteral("version: 0\\."));
    QStringList known{QStringLiteral("W url-homepage-missing")};
    if (before1.match(version.output).hasMatch())
        known << QStringLiteral("I unknown-tag developer");
    // A line such as "W: some.id:12: url-homepage-missing" becomes "W url-homepage-missing": the
    // severity letter, a space, then the tag and detail.
    static const QRegularExpression finding(QStringLiteral("^([EWIP]): [^:]*:[^:]*: (.*)$"),
                                            QRegularExpression::MultilineOption);
    QStringList findings;
    for (const QRegularExpressionMatch& match : finding.globalMatch(run.output))
        findings << match.captured(1) + u' ' + match.captured(2).trimmed();
    // Every finding must be in the known list. Because --pedantic is passed, informational and
    // pedantic findings count too.
    for (const QString& found : findings)
        QVERIFY2(known.contains(found), qPrintable(run.output));
    // It fails on a warning: then only for a known one.
    QVERIFY2(run.exitCode == 0 || !findings.isEmpty(), qPrintable(run.output));
}

void InstallTest::manualPageRenders_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("synopsisHeading");
    QTest::newRow("English") << manualPath << QStringLiteral("SYNOPSIS");
    // The German heading contains an umlaut, which matches only because man is told below to read
    // and write UTF-8.
    QTest::newRow("German") << germanManualPath << QStringLiteral("ÜBERSICHT");
}

// What a reader sees of a terminal page: groff marks bold and underline with
// overstrikes in older releases and with colour escapes (and links) in newer ones.
static QString plainText(QString page)
{
    static const QRegularExpression marks(
        QStringLiteral("\\x1b\\[[0-9;]*m|\\x1b\\]8;[^\\x1b\\x07]*(\\x1b\\\\|\\x07)|.\\x08"));
    return page.remove(marks);
}

// man reads the compressed page and reports what groff stumbles over.
void InstallTest::manualPageRenders()
{
    QFETCH(QString, path);
    QFETCH(QString, synopsisHeading);
    // --warnings asks groff to report problems, which reach the output through the merged
    // channels. -l reads the given file rather than searching the manual path, and -E UTF-8 with
    // -Tutf8 fix the encoding.
    const ToolRun run = runTool(QStringLiteral("man"),
                                {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                 QStringLiteral("-l"), QStringLiteral("-Tutf8"), installed(path)});
    if (!run.started)
        QSKIP("man is not installed (package man-db)");
    QVERIFY2(run.succeeded(), qPrintable(run.output));
    const QString page = plainText(run.output);
    QVERIFY2(page.startsWith(QLatin1String("ZELVORA2000(6)")), qPrintable(page));
    // The heading must stand alone on its line, with the synopsis indented by seven spaces on the
    // next line, starting with the program name and an opening bracket.
    QVERIFY2(page.contains(u'\n' + synopsisHeading + QStringLiteral("\n       zelvora2000 [")),
             qPrintable(page));
    // Warnings are lines starting with the reporting tool's name, mixed into the rendered page by
    // the merged channels.
    static const QRegularExpression warning(QStringLiteral("^(troff|man|groff|preconv):"),
                                            QRegularExpression::MultilineOption);
    QVERIFY2(!warning.match(page).hasMatch(), qPrintable(page));
}

QTEST_GUILESS_MAIN(InstallTest)
#include "tst_install.moc"

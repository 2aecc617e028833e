// The installed desktop identity: the icon through the hicolor theme in a temporary install prefix,
// the desktop entry's names, and the --help/--version text of both programs.
#include "Platform/AppInfo.h"
#include "Platform/CommandLine.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using Platform::CommandLine::Program;

// The tests need an installed tree and two built programs, both named by environment variables.
// initTestCase fills m_prefix once, and the desktop entry and icon tests build their paths from
// it. The help test instead starts the real programs through run and compares what they print with
// the text the same library functions return inside this process.
class tst_Installation : public QObject {
    Q_OBJECT

    QString m_prefix;

    // An unset variable gives an empty path; the program then does not start, run returns -1 and
    // the caller's check for 0 fails.
    static QString programPath(Program program)
    {
        return qEnvironmentVariable(program == Program::App ? "VELMORA_TEST_APP_BIN" : "VELMORA_TEST_AGENT_BIN");
    }

    // Runs a program as help2man or a user on a text console would: no display, no session bus.
    static QPair<int, QString> run(const QString& program, const QStringList& args)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Only the copy for the child is changed. QT_QPA_PLATFORM goes too, so a platform plugin
        // chosen for the test run cannot hide a program that needs a display before it prints its
        // help.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"}) env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(program, args);
        // A program that does not start or runs longer than 30 seconds gives -1; the QProcess
        // destructor then kills one that is still running.
        if (!p.waitForFinished(30000)) return {-1, QString()};
        // The exit code has a meaning only after a normal exit, so a crash is mapped to -1.
        // Standard error is not returned: help printed there would show up as empty output.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput())};
    }

private slots:
    void initTestCase()
    {
        m_prefix = qEnvironmentVariable("VELMORA_TEST_PREFIX");
        // A failure here keeps Qt Test from running the test functions, which would otherwise fail
        // one by one on missing files.
        QVERIFY2(QFile::exists(m_prefix + "/bin/velmora"), qPrintable("no installation in " + m_prefix));
    }

    void desktopEntryNamesTheAppIds()
    {
        const QString path = m_prefix + "/share/applications/" + Platform::AppInfo::DesktopId() + ".desktop";
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QSettings entry(path, QSettings::IniFormat);
        entry.beginGroup("Desktop Entry");
        QCOMPARE(entry.value("Icon").toString(), Platform::AppInfo::IconName());
        // The whole value is compared, so an added argument or field code such as %U would fail
        // too.
        QCOMPARE(entry.value("Exec").toString(), QStringLiteral("velmora"));
    }

    void iconFoundThroughHicolorTheme()
    {
        // The theme's index.theme comes from the hicolor-icon-theme package; the icon only from the prefix.
        const QString index = QStringLiteral("/usr/share/icons/hicolor/index.theme");
        if (!QFile::exists(index)) QSKIP("hicolor-icon-theme is not installed");
        QTemporaryDir theme;
        QVERIFY(QDir().mkpath(theme.path() + "/hicolor"));
        QVERIFY(QFile::copy(index, theme.path() + "/hicolor/index.theme"));

        QIcon::setThemeSearchPaths({theme.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));
        // The counter-check: with an index but no images the lookup must come back empty, or the
        // second lookup would not prove that the icon came from the prefix.
        QVERIFY2(QIcon::fromTheme(Platform::AppInfo::IconName()).isNull(), "found without the install prefix");

        // Both roots serve one theme: the temporary one brings index.theme, the prefix brings the
        // image files.
        QIcon::setThemeSearchPaths({m_prefix + "/share/icons", theme.path()});
        QIcon::setThemeName(QStringLiteral("hicolor"));
        const QIcon icon = QIcon::fromTheme(Platform::AppInfo::IconName());
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.name(), Platform::AppInfo::IconName());
        const QList<QSize> sizes = icon.availableSizes();
        // Further sizes are allowed; a missing one is reported by its number.
        for (int s : {16, 22, 24, 32, 48, 64, 128, 256, 512}) QVERIFY2(sizes.contains(QSize(s, s)), qPrintable(QString::number(s)));
        // The face in the middle is drawn, not transparent.
        const QImage image = icon.pixmap(QSize(48, 48)).toImage();
        QCOMPARE(image.size(), QSize(48, 48));
        // Column 24 is the middle of 48 and row 28 lies a little below it; alpha 255 is fully
        // opaque.
        QVERIFY(qAlpha(image.pixel(24, 28)) == 255);
    }

    void helpNamesEveryOption_data()
    {
        QTest::addColumn<int>("program");
        QTest::newRow("velmora") << int(Program::App);
        QTest::newRow("velmora-agent") << int(Program::Agent);
    }

    void helpNamesEveryOption()
    {
        QFETCH(int, program);
        const auto p = Program(program);
        for (const QString& option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const auto [rc, out] = run(programPath(p), {option});
            QCOMPARE(rc, 0);
            QVERIFY2(out.startsWith("Usage: " + Platform::CommandLine::ExecutableName(p) + " [options]"), qPrintable(out));
            // Equality alone would also pass if HelpText left an option out, so the names are
            // looked up in the text as well.
            QCOMPARE(out, Platform::CommandLine::HelpText(p));
            for (const QString& name : Platform::CommandLine::OptionNames(p)) QVERIFY2(out.contains(name), qPrintable(name));
            for (const QString& name : Platform::CommandLine::EnvironmentNames(p)) QVERIFY2(out.contains(name), qPrintable(name));
            QVERIFY(out.contains("services.conf"));
        }
        for (const QString& option : {QStringLiteral("--version"), QStringLiteral("-v")}) {
            const auto [rc, out] = run(programPath(p), {option});
            QCOMPARE(rc, 0);
            QCOMPARE(out, Platform::CommandLine::ExecutableName(p) + " " + Platform::AppInfo::Version() + "\n");
        }
    }

    void documentedEnvironment()
    {
        const QStringList app = Platform::CommandLine::EnvironmentNames(Program::App);
        // A lower bound: other names may be listed too.
        for (const char* name : {"VELMORA_DATA_DIR", "VELMORA_ASSETS_DIR", "VELMORA_DEVICE_FAMILY"}) QVERIFY2(app.contains(name), name);
        const QStringList agent = Platform::CommandLine::EnvironmentNames(Program::Agent);
        for (const char* name : {"VELMORA_DATA_DIR", "VELMORA_ASSETS_DIR"}) QVERIFY2(agent.contains(name), name);
    }
};

QTEST_MAIN(tst_Installation)
#include "tst_Installation.moc"

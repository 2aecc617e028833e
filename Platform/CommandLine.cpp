/*
 * Builds the help and version texts and answers those two options without an application object.
 * HandleInfoOptions is the entry point: it parses the arguments, prints the matching text to
 * stdout and returns exit status 0, or returns nothing so that start-up goes on. setUp gives the
 * parser the same options and description for parsing and for the help text. The environment list
 * likewise feeds both the help and EnvironmentNames, so an entry added there shows up in both.
 */
#include "Platform/CommandLine.h"
#include "Platform/AppInfo.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <cstdio>
#include <utility>
#include <vector>

namespace Platform::CommandLine {

namespace {

struct Item {
    QString Name;
    QString Text;
};

// Shared by setUp and OptionNames, so the options that are parsed and those that are listed cannot
// drift apart.
QCommandLineOption helpOption()
{
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this help and exits."));
}

QCommandLineOption versionOption()
{
    return QCommandLineOption({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the version and exits."));
}

QString description(Program program)
{
    if (program == Program::App)
        return QStringLiteral("Velmora, a bedside and desk alarm clock: a large clock face, alarms that ring in the window "
                              "and, while it is hidden or closed, as notifications from velmora-agent.");
    return QStringLiteral("The Velmora background agent: delivers the alarm notifications and plays their sound while the "
                          "window is hidden or closed, carries out Snooze and Dismiss, renews the alarm schedule and "
                          "publishes the live tile. It is started by D-Bus activation, the systemd user unit "
                          "velmora-agent.service or the session's autostart; one agent runs per session.");
}

std::vector<Item> environment(Program program)
{
    // The first two entries apply to both programs; the branches below add those that only one of
    // them gets. The order here is the order in the help.
    std::vector<Item> items{
        {QStringLiteral("VELMORA_DATA_DIR"),
         QStringLiteral("Data folder (settings.sqlite, LocalState/). Default: $XDG_DATA_HOME/velmora, that is "
                        "~/.local/share/velmora.")},
        {QStringLiteral("VELMORA_ASSETS_DIR"),
         QStringLiteral("Folder of the installed assets (sounds, pictures, strings). Default: share/velmora/Assets "
                        "under the installation prefix.")},
    };
    if (program == Program::App) {
        items.push_back({QStringLiteral("VELMORA_DEVICE_FAMILY"),
                         QStringLiteral("\"mobile\" starts full screen as on a phone, \"desktop\" in a window. Default: "
                                        "mobile under a phone shell (Phosh, Plasma Mobile, Lomiri), else desktop.")});
        items.push_back({QStringLiteral("VELMORA_RATE_URL"),
                         QStringLiteral("An http(s) page where the app can be rated; without one the rating prompt is "
                                        "never shown.")});
    } else {
        items.push_back({QStringLiteral("VELMORA_APP_PATH"),
                         QStringLiteral("The program a notification's Open action starts. Default: velmora beside the "
                                        "agent, else velmora on the PATH.")});
    }
    return items;
}

std::vector<Item> files()
{
    return {{QStringLiteral("$XDG_CONFIG_HOME/velmora/services.conf"),
             QStringLiteral("Service addresses and access keys of the online features (normally "
                            "~/.config/velmora/services.conf); nothing secret is built into the program.")}};
}

constexpr int kWidth = 79;

// The words of text after the start of a first line, wrapped at kWidth columns; later lines indented.
QString wrap(QString line, const QString& text, int indent)
{
    QString out;
    bool first = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A break is considered only once the line holds a word, so a word longer than the width
        // gets a line to itself and no blank line appears before it. From a line of 70 characters,
        // a word of 8 still fits (70 + 1 + 8 = 79), while one of 9 moves to the next line.
        if (!first && line.size() + 1 + word.size() > kWidth) {
            out += line + QLatin1Char('\n');
            line = QString(indent, QLatin1Char(' '));
            // Suppresses the joining space, as the indent already separates the word from the
            // margin.
            first = true;
        }
        if (!first) line += QLatin1Char(' ');
        line += word;
        first = false;
    }
    return out + line + QLatin1Char('\n');
}

// One "  NAME  text" block per item, laid out like the options.
QString table(const std::vector<Item>& items)
{
    constexpr int indent = 26;
    QString out;
    for (const Item& item : items) {
        QString line = QStringLiteral("  ") + item.Name;
        // Keeps at least two spaces between name and text. VELMORA_DATA_DIR takes 18 columns with
        // its margin and shares the line with its text; the services.conf path takes 40, so it
        // stands alone and the cleared line is padded to 26 blanks for the text below it.
        if (line.size() + 2 > indent) {
            out += line + QLatin1Char('\n');
            line.clear();
        }
        out += wrap(line.leftJustified(indent), item.Text, indent);
    }
    return out;
}

void setUp(QCommandLineParser& parser, Program program)
{
    // Makes "-help" mean "--help" and keeps Qt's single-dash words whole. Read letter by letter,
    // "-reverse" would contain "v" and count as a request for the version.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // wrap ends its text with a newline; it is cut off because the parser puts its own after the
    // description.
    parser.setApplicationDescription(wrap(QString(), description(program), 0).chopped(1));
    parser.addOption(helpOption());
    parser.addOption(versionOption());
}

} // namespace

QString ExecutableName(Program program)
{
    return program == Program::App ? QStringLiteral("velmora") : QStringLiteral("velmora-agent");
}

QString HelpText(Program program)
{
    QCommandLineParser parser;
    setUp(parser, program);
    // The usage line names the program whether or not an application object exists yet.
    QString text = parser.helpText();
    // The parser's first line is replaced, while the rest is kept from its newline onwards.
    text = QStringLiteral("Usage: ") + ExecutableName(program) + QStringLiteral(" [options]") + text.mid(text.indexOf(QLatin1Char('\n')));
    // Each section below opens with "\n", which yields a blank line only if the text before it has
    // ended its own line.
    if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    if (program == Program::App)
        text += QStringLiteral("\nQt's own options (-platform NAME, -style NAME, -reverse, ...) are accepted too.\n");
    text += QStringLiteral("\nEnvironment:\n") + table(environment(program));
    text += QStringLiteral("\nFiles:\n") + table(files());
    return text;
}

QString VersionText(Program program)
{
    return ExecutableName(program) + QLatin1Char(' ') + AppInfo::Version() + QLatin1Char('\n');
}

// The parameter is unnamed because both programs take the same options. One-letter names get a
// single dash and longer ones two: "-h", "--help".
QStringList OptionNames(Program)
{
    QStringList names;
    for (const QCommandLineOption& o : {helpOption(), versionOption()}) {
        for (const QString& n : o.names()) names << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    }
    return names;
}

QStringList EnvironmentNames(Program program)
{
    QStringList names;
    for (const Item& item : environment(program)) names << item.Name;
    return names;
}

std::optional<int> HandleInfoOptions(Program program, int argc, char* argv[])
{
    QStringList args;
    // The arguments are converted by hand, as QCoreApplication::arguments() needs an application
    // object. argv[0] is kept because the parser takes the first entry for the program name and
    // skips it.
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    setUp(parser, program);
    // Unknown options are not an error here: Qt's own ones are read by the application object.
    parser.parse(args);
    // Help is tested first, so it wins when both options are given.
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(HelpText(program)), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::fputs(qPrintable(VersionText(program)), stdout);
        return 0;
    }
    return std::nullopt;
}

} // namespace Platform::CommandLine

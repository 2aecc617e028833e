#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The command line of both programs: --help and --version, answered before the application
// object exists (no display or session bus needed). Every other argument is left to Qt.
namespace Platform::CommandLine {

enum class Program { App, Agent };

QString ExecutableName(Program program);   // "velmora" | "velmora-agent"
QString HelpText(Program program);         // usage, options, environment and files
QString VersionText(Program program);      // "velmora 0.1.0\n"
QStringList OptionNames(Program program);  // every option, as written on the command line ("--help", "-h", …)
QStringList EnvironmentNames(Program program);

// Prints the help or the version when asked: answers the exit status; nothing when the program goes on.
std::optional<int> HandleInfoOptions(Program program, int argc, char* argv[]);

} // namespace Platform::CommandLine

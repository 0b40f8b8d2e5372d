#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace lirma {

CommandLineOutcome readCommandLine(const QStringList& arguments, CommandLinePass pass) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QCoreApplication::translate("CommandLine", "A desktop wallet for the Lirma blockchain."));
    // Not addHelpOption(): it brings --help-all, an option of the toolkit, not of the wallet.
    const QCommandLineOption help(
        {"h", "help"}, QCoreApplication::translate("CommandLine", "Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();

    CommandLineOutcome outcome;
    const bool parsed = parser.parse(arguments);
    // Help and version win over anything else on the line, as users expect of a desktop program.
    if (parser.isSet(help)) {
        outcome.exit = true;
        // Without an application object the parser cannot know the program's name.
        outcome.out =
            parser.helpText().replace("<executable_name>", QCoreApplication::applicationName());
        return outcome;
    }
    if (parser.isSet(version)) {
        outcome.exit = true;
        outcome.out = QCoreApplication::applicationName() + ' ' +
                      QCoreApplication::applicationVersion() + '\n';
        return outcome;
    }
    // Before the application object, the toolkit's own options are still on the line.
    if (pass == CommandLinePass::BeforeApplication) return outcome;
    QString error;
    if (!parsed) {
        error = parser.errorText();
    } else if (!parser.positionalArguments().isEmpty()) {
        error = QCoreApplication::translate("CommandLine", "Unexpected argument '%1'.")
                    .arg(parser.positionalArguments().constFirst());
    }
    if (!error.isEmpty()) {
        outcome.exit = true;
        outcome.status = 2;
        outcome.err = error + '\n' +
                      QCoreApplication::translate("CommandLine", "Try '%1 --help'.")
                          .arg(QCoreApplication::applicationName()) +
                      '\n';
    }
    return outcome;
}

}  // namespace lirma

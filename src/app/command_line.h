#pragma once

#include <QString>
#include <QStringList>

namespace lirma {

// The program's command line: --help and --version, nothing else. Read twice: before the
// application object exists (so that --help and --version work without a display), and after
// it has taken its own options (-platform, -style, ...), when anything left over is an error.
//
//   CommandLineOutcome early = readCommandLine(rawArguments, CommandLinePass::BeforeApplication);
//   if (early.exit) { print(early); return early.status; }
class CommandLineOutcome {
public:
    bool exit = false;
    int status = 0;
    // Text for standard output (help, version) or standard error (a wrong option).
    QString out;
    QString err;
};

enum class CommandLinePass { BeforeApplication, AfterApplication };

CommandLineOutcome readCommandLine(const QStringList& arguments, CommandLinePass pass);

}  // namespace lirma

// The command line takes --help and --version, before the application object exists (no
// display needed) and after it has taken the toolkit's own options; anything else is refused
// with a hint, and an ordinary start goes on.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "app/command_line.h"
#include "core/config/app_info.h"

namespace lirma {
namespace {

// The application name and version are static state of QCoreApplication, shared by the whole test
// process, so they are saved before the change and put back after each test.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        name_ = QCoreApplication::applicationName();
        version_ = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationName("lirma-wallet");
        QCoreApplication::setApplicationVersion(appinfo::kVersion);
    }
    void TearDown() override {
        QCoreApplication::setApplicationName(name_);
        QCoreApplication::setApplicationVersion(version_);
    }

private:
    QString name_;
    QString version_;
};

TEST_F(CommandLineTest, AnswersHelpAndVersionAndRefusesTheRest) {
    const QString versionLine = QString("lirma-wallet %1\n").arg(appinfo::kVersion);
    // An empty outContains or errContains means that this stream must stay empty; arguments leaves
    // out the program name, which the loop puts in front.
    struct Case {
        QStringList arguments;
        CommandLinePass pass;
        bool exit;
        int status;
        QString outContains;
        QString errContains;
    };
    const auto before = CommandLinePass::BeforeApplication;
    const auto after = CommandLinePass::AfterApplication;
    // exit tells whether the start ends here; status is 2 for a refusal and otherwise 0. Help wins
    // over a bad option beside it: -h --bogus ends with 0 and the help text. --bogus alone is
    // listed twice because a case holds one text for each stream, first the reason and then the
    // hint.
    const std::vector<Case> cases = {
        {{}, before, false, 0, {}, {}},
        {{}, after, false, 0, {}, {}},
        {{"--version"}, before, true, 0, versionLine, {}},
        {{"-v"}, after, true, 0, versionLine, {}},
        // The toolkit's options are still on the line before the application object.
        {{"-platform", "offscreen", "--version"}, before, true, 0, versionLine, {}},
        {{"-platform", "offscreen"}, before, false, 0, {}, {}},
        {{"--help"}, before, true, 0, "--version", {}},
        {{"-h", "--bogus"}, after, true, 0, "-v, --version", {}},
        {{"--help-all"}, after, true, 2, {}, "Unknown option 'help-all'"},
        {{"--bogus"}, after, true, 2, {}, "Unknown option 'bogus'"},
        {{"wallet.txt"}, after, true, 2, {}, "Unexpected argument 'wallet.txt'"},
        {{"--bogus"}, after, true, 2, {}, "Try 'lirma-wallet --help'"},
    };
    for (const Case& c : cases) {
        QStringList arguments{"lirma-wallet"};
        arguments += c.arguments;
        // Names the command line and the pass in a failure, as the cases share the same checks.
        SCOPED_TRACE(arguments.join(' ').toStdString() +
                     (c.pass == before ? " (before)" : " (after)"));
        const CommandLineOutcome outcome = readCommandLine(arguments, c.pass);
        EXPECT_EQ(outcome.exit, c.exit);
        EXPECT_EQ(outcome.status, c.status);
        // contains() is true for an empty text whatever the output, so silence needs a check of
        // its own.
        if (c.outContains.isEmpty())
            EXPECT_TRUE(outcome.out.isEmpty()) << outcome.out.toStdString();
        EXPECT_TRUE(outcome.out.contains(c.outContains)) << outcome.out.toStdString();
        if (c.errContains.isEmpty())
            EXPECT_TRUE(outcome.err.isEmpty()) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.err.contains(c.errContains)) << outcome.err.toStdString();
    }
}

}  // namespace
}  // namespace lirma

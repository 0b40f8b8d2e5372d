// Two wallets started together: one takes the data folder and shows its window, the other asks
// it to come to the front and ends. The instances are this test executable itself, started
// again with a filter that runs only the child below.

#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "app/single_instance.h"
#include "data/repositories/box_store.h"
#include "support/await_task.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

// The parent passes the child its folder and mode through the environment, as the command line
// carries only the test filter.
constexpr char kFolderVariable[] = "LIRMA_INSTANCE_FOLDER";
constexpr char kModeVariable[] = "LIRMA_INSTANCE_MODE";

// Flushed at once because stdout is a pipe in a started child and would be buffered: a killed
// child would lose the line its parent waits for.
void say(const char* what) {
    std::printf("INSTANCE:%s\n", what);
    std::fflush(stdout);
}

// The body of one started instance; skipped when the test runs on its own.
TEST(SingleInstanceChild, ClaimsTheFolderOrHandsOver) {
    const QString folder = qEnvironmentVariable(kFolderVariable);
    const QString mode = qEnvironmentVariable(kModeVariable);
    if (folder.isEmpty()) GTEST_SKIP() << "started by SingleInstanceTest";
    SingleInstance instance(folder);
    // Losing the claim is a normal outcome: the child still ends with exit code 0, and it returns
    // before it can touch the stores.
    if (!instance.claim()) {
        say("second");
        return;
    }
    // The one writer: only the instance holding the folder opens the stores.
    auto store = BoxStore::open(folder.toStdString());
    auto box = test::awaitTask(store->openBox("writers"));
    // Keyed by process id, so that the number of keys in the box tells how many processes wrote to
    // the folder.
    test::awaitTask(box->put(std::to_string(getpid()), "wrote"));
    QWidget window;
    window.show();
    // Starts minimised, so that being brought to the front leaves a visible change to check after
    // the loop.
    window.showMinimized();
    say("first");
    if (mode == "hold") {
        QThread::sleep(60);  // until killed
        return;
    }
    if (mode == "serve") {
        QEventLoop loop;
        QObject::connect(&instance, &SingleInstance::activationRequested, &loop, [&] {
            SingleInstance::bringToFront(&window);
            loop.quit();
        });
        // Gives up after 20 seconds, so that a request that does not come shows as a missing
        // "activated" line, within the 40 seconds that finish() waits.
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        loop.exec();
        if (window.isVisible() && !window.isMinimized()) say("activated");
    }
}

struct Instance {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QByteArray output;

    void start(const std::string& folder, const char* mode) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(kFolderVariable, QString::fromStdString(folder));
        env.insert(kModeVariable, mode);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        process->start(QCoreApplication::applicationFilePath(),
                       {"--gtest_filter=SingleInstanceChild.*"});
        ASSERT_TRUE(process->waitForStarted(10000));
    }
    // True only for a normal exit with code 0. The output is gathered either way, so that a
    // failing child's text can be printed.
    bool finish() {
        const bool done = process->waitForFinished(40000);
        output += process->readAllStandardOutput();
        return done && process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    }
    bool said(const char* what) const { return output.contains(QByteArray("INSTANCE:") + what); }
};

std::vector<std::string> writers(const std::string& folder) {
    auto box = test::awaitTask(BoxStore::open(folder)->openBox("writers"));
    return box->keys();
}

TEST(SingleInstanceTest, TwoStartsTogetherGiveOneWindowAndOneWriter) {
    test::TempDir dir;
    const std::string folder = dir.file("data");
    Instance a, b;
    a.start(folder, "serve");
    b.start(folder, "serve");
    ASSERT_TRUE(a.finish()) << a.output.toStdString();
    ASSERT_TRUE(b.finish()) << b.output.toStdString();
    // Which process wins is a race, so the roles are read from the output. If neither said
    // "first", b takes that role and the next check fails.
    Instance& first = a.said("first") ? a : b;
    Instance& second = a.said("first") ? b : a;
    EXPECT_TRUE(first.said("first")) << a.output.toStdString() << b.output.toStdString();
    EXPECT_FALSE(first.said("second"));
    EXPECT_TRUE(second.said("second"));
    EXPECT_FALSE(second.said("first"));
    EXPECT_TRUE(first.said("activated")) << "the later start brought the window to the front";
    EXPECT_EQ(writers(folder).size(), 1u);
}

TEST(SingleInstanceTest, TheLockOfAKilledInstanceIsTakenOver) {
    test::TempDir dir;
    const std::string folder = dir.file("data");
    Instance killed;
    killed.start(folder, "hold");
    QElapsedTimer waited;
    waited.start();
    // Reads in waits of up to 200 ms until the child reports its claim, for about 20 seconds at
    // most. Killed any earlier, it might not hold the lock yet.
    while (!killed.said("first") && waited.elapsed() < 20000) {
        killed.process->waitForReadyRead(200);
        killed.output += killed.process->readAllStandardOutput();
    }
    ASSERT_TRUE(killed.said("first")) << killed.output.toStdString();
    killed.process->kill();  // SIGKILL: the lock file and the socket stay behind
    killed.process->waitForFinished(10000);

    Instance next;
    // The mode "once" matches neither branch in the child, so it claims the folder, writes its key
    // and ends.
    next.start(folder, "once");
    ASSERT_TRUE(next.finish()) << next.output.toStdString();
    EXPECT_TRUE(next.said("first")) << next.output.toStdString();
    // One key is from the killed process, written before it said "first", and one from its
    // successor.
    EXPECT_EQ(writers(folder).size(), 2u);
}

}  // namespace
}  // namespace lirma

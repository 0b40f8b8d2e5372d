#include "core/log_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include "core/detached_task.h"
#include "core/errors.h"
#include "core/log_categories.h"
#include "support/temp_dir.h"

namespace lirma {
namespace {

QByteArray contents(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Messages of the wallet's categories land in the file with their category; the file turns over
// at its size limit and never more than the kept files remain.
TEST(LogFile, WritesCategorisedMessagesAndRotates) {
    test::TempDir dir;
    LogFile::install(dir.path(), 200, 2);
    const std::string path = LogFile::path();
    EXPECT_EQ(path, dir.path() + "/logs/lirma-wallet.log");
    qCWarning(lcTasks) << "balance refresh failed: Exception: No active node";
    EXPECT_TRUE(contents(path).contains("warning lirma.tasks: balance refresh failed"));

    for (int i = 0; i < 40; ++i) LogFile::write("line " + std::to_string(i));
    const QStringList files =
        QDir(QString::fromStdString(dir.path() + "/logs")).entryList(QDir::Files);
    EXPECT_EQ(files, (QStringList{"lirma-wallet.log", "lirma-wallet.log.1", "lirma-wallet.log.2"}));
    for (const QString& name : files) {
        EXPECT_LE(QFile(QString::fromStdString(dir.path() + "/logs/") + name).size(), 200);
    }
    EXPECT_TRUE(contents(path).contains("line 39"));

    LogFile::uninstall();
    EXPECT_TRUE(LogFile::path().empty());
    qCWarning(lcTasks) << "after";
    EXPECT_FALSE(contents(path).contains("after"));
}

// A node's text in a message cannot start a line of its own, nor flood the file.
TEST(LogFile, AMessageIsOneBoundedLine) {
    test::TempDir dir;
    LogFile::install(dir.path());
    qCWarning(lcTasks).noquote() << "answer:\n2026-01-01 warning lirma.app: forged"
                                 << QString(5000, 'x');
    const QList<QByteArray> lines = contents(LogFile::path()).split('\n');
    LogFile::uninstall();
    ASSERT_EQ(lines.size(), 2);  // one entry and the empty rest after its newline
    EXPECT_LT(lines[0].size(), 2200);
    EXPECT_TRUE(lines[0].contains("answer: 2026-01-01 warning lirma.app: forged"));
}

QCoro::Task<> failing() {
    throw LirmaException("boom");
    co_return;
}

// A task nobody awaits still has its failure told, in its caller's category.
TEST(LogFile, ADetachedTaskThatFailsIsLogged) {
    test::TempDir dir;
    LogFile::install(dir.path());
    startDetached(nullptr, failing(), lcState(), "storing the active wallet");
    EXPECT_TRUE(contents(LogFile::path())
                    .contains("warning lirma.state: storing the active wallet failed: "
                              "Exception: boom"));
    LogFile::uninstall();
}

}  // namespace
}  // namespace lirma

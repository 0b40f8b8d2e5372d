/*
 * Copies Qt messages into a size-limited log file and forwards them to the handler that was active
 * before. install opens the file and hooks handleMessage in; from then on each message is
 * formatted as one line and passed to writeLocked, which rotates the files when needed. The path,
 * limits, open file and previous handler live in one shared LogState, guarded by a single mutex
 * because messages can arrive from different threads.
 */
#include "core/log_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <mutex>

namespace lirma {

namespace {

struct LogState {
    QString path;
    std::int64_t maxBytes = LogFile::kDefaultMaxBytes;
    int keep = LogFile::kDefaultKeep;
    // Null while not installed or after a failed open; writeLocked then drops lines silently.
    std::unique_ptr<QFile> file;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

std::mutex& logMutex() {
    static std::mutex mutex;
    return mutex;
}

LogState& state() {
    static LogState s;
    return s;
}

QString rotated(const QString& path, int index) { return path + "." + QString::number(index); }

void openFile(LogState& s) {
    s.file = std::make_unique<QFile>(s.path);
    // A failed open leaves no file, so logging problems never stop the program.
    if (!s.file->open(QIODevice::Append | QIODevice::Text)) s.file.reset();
}

void rotate(LogState& s) {
    // Closed first, because some platforms refuse to rename an open file.
    s.file.reset();
    QFile::remove(rotated(s.path, s.keep));
    // Oldest first, since QFile::rename does not overwrite: with keep = 3, ".3" is removed, then
    // ".2" becomes ".3", ".1" becomes ".2", and the current file becomes ".1".
    for (int i = s.keep - 1; i >= 1; --i) QFile::rename(rotated(s.path, i), rotated(s.path, i + 1));
    if (s.keep > 0) {
        QFile::rename(s.path, rotated(s.path, 1));
    } else {
        QFile::remove(s.path);
    }
    openFile(s);
}

// The caller must hold logMutex.
void writeLocked(LogState& s, const QByteArray& line) {
    if (!s.file) return;
    // Checked before writing: at 999,950 bytes, an 80-byte line would pass 1,000,000 and goes to a
    // new file. A line longer than the limit is still written whole.
    if (s.file->size() + line.size() > s.maxBytes) rotate(s);
    // rotate may have failed to reopen the file.
    if (!s.file) return;
    s.file->write(line);
    s.file->flush();
}

// A message may carry a node's text: one bounded line, so that no answer can forge or flood
// entries of the log.
QString oneLine(const QString& message) {
    constexpr qsizetype kMaxChars = 2000;
    QString line = message.left(kMaxChars);
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            c = u' ';
        }
    }
    if (message.size() > kMaxChars) line += QStringLiteral("...");
    return line;
}

const char* levelName(QtMsgType type) {
    switch (type) {
        case QtDebugMsg:
            return "debug";
        case QtInfoMsg:
            return "info";
        case QtWarningMsg:
            return "warning";
        case QtCriticalMsg:
            return "critical";
        case QtFatalMsg:
            return "fatal";
    }
    return "?";
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QtMessageHandler previous = nullptr;
    {
        std::lock_guard lock(logMutex());
        LogState& s = state();
        previous = s.previous;
        const QString line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs) + " " +
                             levelName(type) + " " +
                             QString::fromUtf8(context.category ? context.category : "default") +
                             ": " + oneLine(message) + "\n";
        writeLocked(s, line.toUtf8());
    }
    // Called after the lock is released: the mutex is not recursive, so a previous handler that
    // logs again would otherwise deadlock.
    if (previous) previous(type, context, message);
}

}  // namespace

void LogFile::install(const std::string& folder, std::int64_t maxBytes, int keep) {
    // Must come before the lock, as uninstall takes the same mutex. It also keeps handleMessage
    // from being stored as its own previous handler, which would recurse endlessly.
    uninstall();
    std::lock_guard lock(logMutex());
    LogState& s = state();
    const QString dir = QString::fromStdString(folder) + "/logs";
    QDir().mkpath(dir);
    s.path = dir + "/lirma-wallet.log";
    s.maxBytes = maxBytes;
    s.keep = keep;
    openFile(s);
    s.previous = qInstallMessageHandler(handleMessage);
    s.installed = true;
}

void LogFile::uninstall() {
    std::lock_guard lock(logMutex());
    LogState& s = state();
    // Makes repeated calls harmless and keeps a handler set by others in place.
    if (!s.installed) return;
    qInstallMessageHandler(s.previous);
    s.previous = nullptr;
    s.file.reset();
    s.path.clear();
    s.installed = false;
}

std::string LogFile::path() {
    std::lock_guard lock(logMutex());
    return state().path.toStdString();
}

void LogFile::write(const std::string& line) {
    std::lock_guard lock(logMutex());
    writeLocked(state(), QByteArray::fromStdString(line + "\n"));
}

}  // namespace lirma

/*
 * Searches bytes for a wallet's secrets and captures a process's output so that it can be searched
 * too. SecretScan turns each secret into byte patterns once, at construction; scanning and
 * redacting then walk that one list. OutputCapture points descriptors 1 and 2 at a temporary file
 * and gathers Qt messages through a global sink guarded by a mutex. Its stop() must run before the
 * captured text is complete, and its destructor prints that text through the filter.
 */
#include "secret_scan.h"

#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <set>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace lirma::test {

namespace {

// Writes each UTF-16 code unit as two bytes, without a byte order mark: "A" (U+0041) becomes 41 00
// in little endian and 00 41 in big endian.
std::string utf16(const std::string& utf8, bool bigEndian) {
    const QString text = QString::fromStdString(utf8);
    std::string out;
    for (QChar c : text) {
        const char high = static_cast<char>(c.unicode() >> 8);
        const char low = static_cast<char>(c.unicode() & 0xff);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    }
    return out;
}

std::string toUpper(std::string s) {
    // The cast to unsigned char matters, since toupper is undefined for negative values other than
    // EOF.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Qt messages are kept here while a capture runs (the handler is a plain function).
std::mutex messagesMutex;
std::string* messageSink = nullptr;
QtMessageHandler previousHandler = nullptr;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::lock_guard lock(messagesMutex);
    // Qt can deliver messages from several threads, hence the lock. The null check drops a message
    // that arrives once stop() has cleared the sink.
    if (messageSink) *messageSink += message.toStdString() + "\n";
}

}  // namespace

SecretScan::SecretScan(const WalletSecrets& secrets) {
    add("seed phrase", secrets.phrase);
    const QStringList words = QString::fromStdString(secrets.phrase).split(' ', Qt::SkipEmptyParts);
    for (const char* separator : {"\n", ",", "", "\t"}) {
        add("seed phrase", words.join(QString::fromLatin1(separator)).toStdString());
    }
    // Overlapping pairs: 24 words give 23 patterns. With no word or a single one the loop does not
    // run.
    for (qsizetype i = 0; i + 1 < words.size(); ++i) {
        add("two adjacent words of the phrase", (words[i] + ' ' + words[i + 1]).toStdString());
    }
    if (!secrets.pin.empty()) add("PIN", secrets.pin);
    if (!secrets.privateKey.empty()) {
        add("private key (hex)", toHex(secrets.privateKey));
        add("private key (hex)", toUpper(toHex(secrets.privateKey)));
        add("private key (base64)", toBase64(secrets.privateKey));
        // Raw key bytes are not text, so they skip add() and its UTF-16 forms. The iterator pair
        // keeps any zero bytes.
        needles_.push_back({"private key (raw)",
                            std::string(secrets.privateKey.begin(), secrets.privateKey.end())});
    }
    if (!secrets.seed.empty()) {
        add("seed (hex)", toHex(secrets.seed));
        add("seed (hex)", toUpper(toHex(secrets.seed)));
        needles_.push_back({"seed (raw)", std::string(secrets.seed.begin(), secrets.seed.end())});
    }
}

void SecretScan::add(const std::string& kind, const std::string& utf8) {
    // An empty pattern would match everything in scanBytes and keep redact() replacing at the same
    // position without end.
    if (utf8.empty()) return;
    needles_.push_back({kind, utf8});
    needles_.push_back({kind + " (UTF-16LE)", utf16(utf8, false)});
    needles_.push_back({kind + " (UTF-16BE)", utf16(utf8, true)});
}

std::vector<std::string> SecretScan::scanBytes(const std::string& where,
                                               const std::string& bytes) const {
    // Several patterns share a kind, such as the phrase with different separators. The set reports
    // each kind once, in sorted order.
    std::set<std::string> kinds;
    for (const Needle& needle : needles_) {
        if (bytes.find(needle.bytes) != std::string::npos) kinds.insert(needle.kind);
    }
    std::vector<std::string> found;
    for (const std::string& kind : kinds) found.push_back(where + ": " + kind);
    return found;
}

std::vector<std::string> SecretScan::scanFolder(const std::string& folder) const {
    std::vector<std::string> found;
    QDirIterator it(QString::fromStdString(folder), QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // A file that cannot be opened counts as a finding, so it is not mistaken for one
            // without secrets.
            found.push_back(path.toStdString() + ": unreadable");
            continue;
        }
        const QByteArray content = file.readAll();
        for (auto& f : scanBytes(path.toStdString(), content.toStdString())) found.push_back(f);
    }
    return found;
}

std::vector<std::string> SecretScan::scanEnvironment() const {
    std::string all;
    // The newline keeps the end of one entry and the start of the next from forming a false match.
    for (char** entry = environ; entry && *entry; ++entry) (all += *entry) += '\n';
    return scanBytes("environment", all);
}

std::string SecretScan::redact(std::string text) const {
    // List order matters: the full phrase comes before its word pairs, so 24 words become one
    // "<secret>" instead of twelve.
    for (const Needle& needle : needles_) {
        for (auto at = text.find(needle.bytes); at != std::string::npos;
             at = text.find(needle.bytes, at)) {
            text.replace(at, needle.bytes.size(), "<secret>");
        }
    }
    return text;
}

OutputCapture::OutputCapture() {
    char name[] = "/tmp/lirma-e2e-output-XXXXXX";
    const int fd = mkstemp(name);
    // file_ stays empty on failure, which makes stop() do nothing and leaves the streams as they
    // were.
    if (fd < 0) return;
    file_ = name;
    // Text buffered before the capture belongs to the real streams; unflushed, it would end up in
    // the file.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    savedOut_ = dup(STDOUT_FILENO);
    savedErr_ = dup(STDERR_FILENO);
    // Both descriptors share one file offset, so stdout and stderr append after each other rather
    // than overwrite.
    dup2(fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    close(fd);
    std::lock_guard lock(messagesMutex);
    messageSink = &text_;
    previousHandler = qInstallMessageHandler(keepMessage);
}

OutputCapture::~OutputCapture() {
    // Restores the real stdout first; otherwise the text below would go back into the capture
    // file.
    stop();
    if (!file_.empty()) std::remove(file_.c_str());
    std::cout << (filter_ ? filter_(text_) : text_);
    std::cout.flush();
}

void OutputCapture::stop() {
    // A second call, such as the destructor's after an explicit stop(), must not restore from
    // descriptors already closed.
    if (stopped_ || file_.empty()) return;
    stopped_ = true;
    std::string messages;
    {
        std::lock_guard lock(messagesMutex);
        qInstallMessageHandler(previousHandler);
        messageSink = nullptr;
        // Set aside because text_ is about to be replaced by the file's content. The messages are
        // appended afterwards, so they follow all stream output whatever their timing.
        messages.swap(text_);
    }
    // Flushed while still redirected, or the remaining text would reach the real streams without
    // passing the filter.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut_, STDOUT_FILENO);
    dup2(savedErr_, STDERR_FILENO);
    close(savedOut_);
    close(savedErr_);
    QFile file(QString::fromStdString(file_));
    if (file.open(QIODevice::ReadOnly)) text_ = file.readAll().toStdString();
    text_ += messages;
}

std::string OutputCapture::captured() const { return text_; }

}  // namespace lirma::test

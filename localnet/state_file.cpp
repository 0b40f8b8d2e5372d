/*
 * Writes a chain to disk as indented JSON and reads it back. Saving builds the whole text in
 * memory before the file is opened. Loading goes through size, reading, nesting depth and parsing
 * before chain.fromJson is called, so a file that fails one of these never reaches the chain.
 */
#include "localnet/state_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "core/errors.h"
#include "localnet/chain.h"

namespace lirma::localnet {

namespace {

// A state file is a few megabytes at most; anything far larger is not ours.
constexpr qint64 kMaxStateBytes = 256LL * 1024 * 1024;

}  // namespace

void saveState(const Chain& chain, const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const QByteArray data = QByteArray::fromStdString(chain.toJson().dump(1));
    // The steps run in order and stop at the first failure. Without a successful commit, QSaveFile
    // drops its temporary file and the previous state stays in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        throw LirmaException("cannot write " + path.toStdString() + ": " +
                             file.errorString().toStdString());
    }
}

void loadState(Chain& chain, const QString& path) {
    const std::string where = path.toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw LirmaException("cannot read " + where + ": " + file.errorString().toStdString());
    }
    // Checked before readAll, which would bring the whole file into memory.
    if (file.size() > kMaxStateBytes) throw LirmaException(where + " is too large");
    const QByteArray data = file.readAll();
    Json state;
    try {
        // Our own files nest six levels; a deeper one would only exhaust the parser's stack.
        if (!jsonNestingWithin(data.toStdString(), 64)) throw LirmaException("nested too deeply");
        // The nesting exception thrown just above is caught here too, so it gains the path like a
        // parse error.
        state = Json::parse(data.begin(), data.end());
    } catch (const LirmaException& error) {
        throw LirmaException(where + " is not a chain state: " + error.message());
    } catch (const Json::exception& error) {
        throw LirmaException(where + " is not a chain state: " + error.what());
    }
    try {
        chain.fromJson(state);
    } catch (const LirmaException& error) {
        throw LirmaException(where + " is not a chain state: " + error.message());
    }
}

}  // namespace lirma::localnet

#include "app/single_instance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QWidget>

namespace lirma {

Q_LOGGING_CATEGORY(lcInstance, "lirma.instance")

namespace {

constexpr char kActivate[] = "activate\n";
// How long a later start keeps trying while the first one is between taking the lock and
// listening, or is just ending.
constexpr int kClaimMillis = 5000;

// A socket of this user only: the runtime folder is private to the user; without one, the
// temporary folder holds a name made from the user id and the data folder.
QString socketPathFor(const QString& folder) {
    const QByteArray digest =
        QCryptographicHash::hash(QDir(folder).absolutePath().toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty()) base = QDir::tempPath();
    return base + "/lirma-wallet-" + QString::number(::getuid()) + "-" + digest + ".sock";
}

}  // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), folder_(dataFolder), socketPath_(socketPathFor(dataFolder)) {}

SingleInstance::~SingleInstance() {
    if (server_) server_->close();
}

bool SingleInstance::claim() {
    if (server_) return true;
    QDir().mkpath(folder_);
    ::chmod(QFile::encodeName(folder_).constData(), S_IRWXU);
    lock_ = std::make_unique<QLockFile>(folder_ + "/instance.lock");
    // Only a dead holder makes the lock stale, never its age: the wallet runs for days.
    lock_->setStaleLockTime(0);
    QElapsedTimer waited;
    waited.start();
    while (true) {
        if (lock_->tryLock(0)) return listen();
        if (askPrimaryToActivate()) return false;
        if (waited.elapsed() > kClaimMillis) {
            qCWarning(lcInstance) << "Another wallet holds the lock and does not answer";
            return false;
        }
        QThread::msleep(50);
    }
}

bool SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket file left at the path is a killed process's.
    QLocalServer::removeServer(socketPath_);
    if (!server_->listen(socketPath_)) {
        // The wallet still runs alone; only a later start cannot bring it to the front.
        qCWarning(lcInstance) << "Cannot listen for later starts:" << server_->errorString();
        return true;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                // A bounded read of a fixed word; anything else is ignored.
                const QByteArray word = client->read(sizeof(kActivate));
                client->disconnectFromServer();
                if (word == kActivate) emit activationRequested();
            });
        }
    });
    return true;
}

bool SingleInstance::askPrimaryToActivate() const {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(500)) return false;
    socket.write(kActivate, sizeof(kActivate) - 1);
    const bool sent = socket.waitForBytesWritten(500);
    socket.waitForDisconnected(500);
    return sent;
}

void SingleInstance::bringToFront(QWidget* window) {
    if (!window) return;
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace lirma

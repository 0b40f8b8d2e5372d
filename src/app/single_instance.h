#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;
class QWidget;

namespace lirma {

// One running wallet per user and data folder: two processes writing the same stores would
// undo each other's changes, and the start-up check of the stores against each other would
// rebuild, under its own name, the record of a wallet the other process is still importing.
//
//   SingleInstance instance(dataFolder);
//   if (!instance.claim()) return 0;   // the running wallet was brought to the front
//   QObject::connect(&instance, &SingleInstance::activationRequested, ...);
//
// The lock is a QLockFile in the data folder (a lock left by a killed process is taken over);
// the running instance listens on a local socket of its own user for later starts.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process holds the lock (and listens for later starts). False when another
    // running instance holds it; that instance has then been asked to come to the front.
    bool claim();

    // Shows, restores and raises the window: what a later start asks of the running one.
    static void bringToFront(QWidget* window);

signals:
    void activationRequested();

private:
    bool listen();
    bool askPrimaryToActivate() const;

    QString folder_;
    QString socketPath_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace lirma

#include "app/desktop_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFileInfo>

namespace lirma {

namespace {

// The portal's "Read" wraps the value in one variant more than "ReadOne" does; unwrap a few
// levels, no more (an answer is hostile input like any other).
QVariant unwrap(QVariant value) {
    for (int level = 0; level < 3 && value.canConvert<QDBusVariant>() &&
                        value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++level) {
        value = qvariant_cast<QDBusVariant>(value).variant();
    }
    return value;
}

// Without a session bus there is no portal to ask; asking anyway makes D-Bus try to start a
// bus of its own (a process, and a wait) on every start of the app.
bool sessionBusLikely() {
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + "/bus");
#else
    return true;
#endif
}

}  // namespace

DesktopColorScheme::DesktopColorScheme(QObject* parent) : QObject(parent) {
    if (!sessionBusLikely()) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // The whole message, so that an answer of other types than expected is looked at before it
    // is read, instead of not being delivered.
    bus.connect(kService, kPath, kInterface, "SettingChanged", this,
                SLOT(onSettingChanged(QDBusMessage)));
    read("ReadOne");
}

std::optional<bool> DesktopColorScheme::fromPortalValue(const QVariant& value) {
    const QVariant inner = unwrap(value);
    const int type = inner.metaType().id();
    if (type != QMetaType::UInt && type != QMetaType::Int) return std::nullopt;
    switch (inner.toInt()) {
        case 1:
            return true;
        case 2:
            return false;
        default:
            return std::nullopt;
    }
}

void DesktopColorScheme::read(const char* method) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call << QString(kNamespace) << QString(kKey);
    // Bounded: a portal that hangs costs nothing but the wait for this answer.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    const bool firstTry = QByteArray(method) == "ReadOne";
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, firstTry](QDBusPendingCallWatcher* done) { onRead(done, firstTry); });
}

void DesktopColorScheme::onRead(QDBusPendingCallWatcher* call, bool firstTry) {
    call->deleteLater();
    const QDBusMessage reply = call->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Portals before version 2 only have "Read".
        if (firstTry && reply.errorName() == "org.freedesktop.DBus.Error.UnknownMethod") {
            read("Read");
        }
        return;
    }
    if (signalled_ || reply.arguments().isEmpty()) return;
    set(fromPortalValue(reply.arguments().constFirst()));
}

void DesktopColorScheme::onSettingChanged(const QDBusMessage& message) {
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != kNamespace ||
        arguments[1].toString() != kKey) {
        return;
    }
    signalled_ = true;
    set(fromPortalValue(arguments[2]));
}

void DesktopColorScheme::set(std::optional<bool> prefersDark) {
    if (prefersDark == prefersDark_) return;
    prefersDark_ = prefersDark;
    emit changed();
}

}  // namespace lirma

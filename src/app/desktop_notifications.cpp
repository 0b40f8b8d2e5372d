#include "app/desktop_notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QVariantMap>

#include "core/config/app_info.h"

namespace lirma {

void DesktopNotifications::notify(const QString& summary, const QString& body) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                       "/org/freedesktop/Notifications",
                                                       "org.freedesktop.Notifications", "Notify");
    const QVariantMap hints{{"desktop-entry", QString(appinfo::kApplicationId)}};
    // The program's name as the desktop shows it, in the user's language.
    call << QGuiApplication::applicationDisplayName() << uint(0) << QString(appinfo::kApplicationId)
         << summary << body << QStringList() << hints << int(-1);
    // The notice is shown or not; nothing here depends on the answer.
    call.setAutoStartService(true);
    bus.asyncCall(call, 2000);
}

}  // namespace lirma

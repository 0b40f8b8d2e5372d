#pragma once

#include <QString>

namespace lirma {

// Shows a notice through the desktop's notification service (org.freedesktop.Notifications on
// the session bus), named after the app's desktop entry so the shell shows its icon. Sending
// does not wait for the service; without one nothing is shown.
class DesktopNotifications {
public:
    virtual ~DesktopNotifications() = default;
    virtual void notify(const QString& summary, const QString& body);
};

}  // namespace lirma

#pragma once

#include <QObject>
#include <optional>

class QDBusMessage;
class QDBusPendingCallWatcher;

namespace lirma {

// The desktop's light/dark preference as the XDG desktop portal tells it: the setting
// "color-scheme" of "org.freedesktop.appearance", read once (without waiting for it) and
// followed through the portal's SettingChanged signal. Unknown (no portal, no session bus, "no
// preference", or an answer that is not a number) is empty: the caller falls back to the
// palette. The portal's answers are only ever read as one of three numbers.
class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* kNamespace = "org.freedesktop.appearance";
    static constexpr const char* kKey = "color-scheme";

    explicit DesktopColorScheme(QObject* parent = nullptr);

    // True for dark, false for light, empty when the desktop states no preference.
    std::optional<bool> prefersDark() const { return prefersDark_; }
    // 1 is "prefer dark", 2 "prefer light", 0 and anything else no preference.
    static std::optional<bool> fromPortalValue(const QVariant& value);

signals:
    void changed();

private slots:
    void onSettingChanged(const QDBusMessage& message);

private:
    void read(const char* method);
    void onRead(QDBusPendingCallWatcher* call, bool firstTry);
    void set(std::optional<bool> prefersDark);

    std::optional<bool> prefersDark_;
    // A change signalled before the first read answered wins over that answer.
    bool signalled_ = false;
};

}  // namespace lirma

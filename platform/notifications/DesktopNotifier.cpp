/*
 * Shows a notification through libnotify after a single search for a service. The first Show looks
 * for a session bus, starts libnotify and asks the server for its name; sService keeps the outcome
 * for the rest of the process, so a service that starts later is not noticed. Each further call
 * builds one notification, shows it and releases it.
 */
#include "platform/notifications/DesktopNotifier.h"

#include <cstdlib>
#include <libnotify/notify.h>
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "platform/notifications/NotificationCenter.h"

namespace {
constexpr const char* APP_NAME = "Tumbleroo";
constexpr const char* FALLBACK_ICON = "audio-x-generic";

enum class SERVICE { UNKNOWN, AVAILABLE, ABSENT };
SERVICE sService = SERVICE::UNKNOWN;

// Without a session bus libnotify would try to start one; a desktop that has notifications always has a bus.
bool HasSessionBus()
{
    // An address that is set but empty does not count. The fallback looks for the socket named bus
    // in the runtime folder, its usual place on systemd desktops.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && Files::Exists(Paths::Join(runtime, "bus"));
}

bool FindService()
{
    if (!HasSessionBus()) {
        Log::Info("DesktopNotifier: no session bus, so no notification service; notifications are not shown");
        return false;
    }
    if (!notify_is_initted() && !notify_init(APP_NAME)) {
        Log::Warning("DesktopNotifier: libnotify did not start; notifications are not shown");
        return false;
    }
    char* name = nullptr;
    char* vendor = nullptr;
    char* version = nullptr;
    char* spec = nullptr;
    // notify_init can succeed with no service present; this question to the server shows whether
    // one answers.
    if (!notify_get_server_info(&name, &vendor, &version, &spec)) {
        Log::Info("DesktopNotifier: no notification service answers on the session bus; notifications are not shown");
        return false;
    }
    Log::Info("DesktopNotifier: notifications go to ", name ? name : "?", " ", version ? version : "");
    // The strings were allocated by GLib and belong to the caller, hence g_free, which accepts
    // null.
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(spec);
    return true;
}
} // namespace

bool DesktopNotifier::Show(const ScheduledNotification& notification, const std::string& iconFolder)
{
    if (sService == SERVICE::UNKNOWN) sService = FindService() ? SERVICE::AVAILABLE : SERVICE::ABSENT;
    if (sService == SERVICE::ABSENT) return false;
    const PlatformNotification& n = notification.Notification;
    // The game's own icon when it ships one; else the desktop theme's music icon.
    std::string icon = FALLBACK_ICON;
    // The icon is named without its extension: "cat" is looked up as cat.png in iconFolder. An
    // empty name or a missing file leaves the fallback in place.
    if (!n.LargeIcon.empty()) {
        const std::string path = Paths::Join(iconFolder, n.LargeIcon + ".png");
        if (Files::Exists(path)) icon = path;
    }
    NotifyNotification* shown = notify_notification_new(n.Title.c_str(), n.Text.c_str(), icon.c_str());
    notify_notification_set_urgency(shown, NOTIFY_URGENCY_NORMAL);
    GError* error = nullptr;
    // A failure concerns this notification alone: sService stays AVAILABLE, so the next one is
    // tried again. On failure GLib may allocate error, which has to be freed here.
    const bool ok = notify_notification_show(shown, &error);
    if (!ok) {
        Log::Warning("DesktopNotifier: notification #", notification.Id, " not shown: ", error ? error->message : "no reason given");
        g_clear_error(&error);
    } else {
        Log::Info("DesktopNotifier: showed notification #", notification.Id, " \"", n.Title, "\"");
    }
    // Gives up the reference created above; the desktop's service goes on displaying the
    // notification by itself.
    g_object_unref(G_OBJECT(shown));
    return ok;
}

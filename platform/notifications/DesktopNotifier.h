// DesktopNotifier — shows a due notification through the desktop's notification service (libnotify over the
// session bus). The first notification finds out whether a service answers; when none does, that is logged once
// and every later notification is dropped quietly: the game carries on.
#pragma once
#include <string>

struct ScheduledNotification;

namespace DesktopNotifier {
// The presenter for NotificationCenter::SetPresenter; `iconFolder` holds the icons by asset name ("<name>.png").
bool Show(const ScheduledNotification& notification, const std::string& iconFolder);
}

#pragma once

namespace platform {

// Without DISPLAY and WAYLAND_DISPLAY the programs run on Qt's offscreen
// platform, so a batch start from cron or a systemd timer works. Call before
// the QApplication is created.
void selectPlatformWithoutDisplay();

} // namespace platform

// What the connection cycle tells the pages, queued to the main window and dispatched to the
// Overview, Settings and Recordings pages in that order and then to the status panel.
#pragma once

namespace korvel {

enum DeviceEvent : int {
    DEVICE_CONNECTED = 0,    // PIN accepted, memory state read
    DEVICE_DISCONNECTED = 1, // port closed
    STORAGE_ATTACHED = 2,    // the recorder's volume was found
    STORAGE_LOST = 3,        // before DEVICE_DISCONNECTED when a volume was known
    SETTINGS_CHANGED = 4,    // revalidate the settings
};

} // namespace korvel

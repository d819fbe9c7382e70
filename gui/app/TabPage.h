// The base of the main window's pages: an id, the window it lives in, and its reaction to the
// device events (DeviceEvents.h) that the main window hands it. A page builds its controls at
// the design size, anchors them in its layout, and initialises the layout at the end of its
// constructor; the main window then grows the page with itself.
#pragma once

#include "app/AnchorLayout.h"
#include "device/Device.h"

#include <QWidget>

namespace korvel {
class RecorderSettings;
}

namespace korvel::gui {

// What a page may ask of the main window.
class PageHost {
public:
    virtual ~PageHost() = default;
    virtual Device& device() = 0;
    // Queues a device event for every page and the status panel (a page posts SETTINGS_CHANGED).
    virtual void postDeviceEvent(int code) = 0;
    // Brings a page to the front and presses its button.
    virtual void showPage(int pageId) = 0;
    // The recorder's settings as the Settings page mirrors them (the Overview page's record time
    // depends on them); nullptr where there are none.
    virtual const RecorderSettings* recorderSettings() { return nullptr; }
};

class TabPage : public QWidget {
    Q_OBJECT
public:
    // The size pages are designed at (and the smallest they get).
    static constexpr int DESIGN_WIDTH = 600;
    static constexpr int DESIGN_HEIGHT = 480;

    TabPage(int pageId, PageHost& host, QWidget* parent);

    int pageId() const { return pageId_; }

    // The main window's delivery of a device event: OnDeviceEvent, then deviceEventHandled.
    // An exception leaves it untouched, ending the event's dispatch.
    void deliverDeviceEvent(int code);

signals:
    void deviceEventHandled(int code);

protected:
    virtual void OnDeviceEvent(int code) = 0;

    PageHost& host() { return host_; }
    Device& device() { return host_.device(); }
    Layout& layout() { return layout_; }

private:
    const int pageId_;
    PageHost& host_;
    Layout layout_;
};

} // namespace korvel::gui

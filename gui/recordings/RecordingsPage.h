// The Recordings page: the recordings on the recorder's volume.
#pragma once

#include "app/TabPage.h"

namespace korvel::gui {

class PagePlaceholder;

class RecordingsPage : public TabPage {
    Q_OBJECT
public:
    RecordingsPage(PageHost& host, QWidget* parent);

protected:
    void OnDeviceEvent(int code) override;

private:
    PagePlaceholder* body_;
};

} // namespace korvel::gui

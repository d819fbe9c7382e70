// The Settings page: the recorder's settings, and changing its PIN.
#pragma once

#include "app/TabPage.h"

class QPushButton;

namespace korvel::gui {

class PagePlaceholder;

class SettingsPage : public TabPage {
    Q_OBJECT
public:
    SettingsPage(PageHost& host, QWidget* parent);

protected:
    void OnDeviceEvent(int code) override;

private:
    PagePlaceholder* body_;
    QPushButton* changePin_;
};

} // namespace korvel::gui

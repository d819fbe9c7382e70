// The Overview page: the recorder's state at a glance, and the About box.
#pragma once

#include "app/TabPage.h"

class QPushButton;

namespace korvel::gui {

class PagePlaceholder;

class OverviewPage : public TabPage {
    Q_OBJECT
public:
    OverviewPage(PageHost& host, QWidget* parent);

protected:
    void OnDeviceEvent(int code) override;

private:
    PagePlaceholder* body_;
    QPushButton* about_;
};

} // namespace korvel::gui

/*
 * Gives each page an object name built from its id and starts it at the design size.
 */
#include "app/TabPage.h"

namespace korvel::gui {

TabPage::TabPage(int pageId, PageHost& host, QWidget* parent)
    : QWidget(parent), pageId_(pageId), host_(host) {
    // Page 2, for example, becomes "page2".
    setObjectName(QStringLiteral("page%1").arg(pageId));
    resize(DESIGN_WIDTH, DESIGN_HEIGHT);
}

void TabPage::deliverDeviceEvent(int code) {
    OnDeviceEvent(code);
    emit deviceEventHandled(code);
}

} // namespace korvel::gui

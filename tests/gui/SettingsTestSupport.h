// Helpers for the Settings page tests: a main window connected to a virtual recorder with the
// Settings page in front, the settings a recorder starts with, the rows as the list shows them,
// the requests the recorder received, and acting on the popup menu from inside its own loop.
#pragma once

#include "GuiTestSupport.h"
#include "app/MainDlg.h"
#include "app/Pages.h"
#include "device/DeviceEvents.h"
#include "device/SettingsPage.h"
#include "settings/MessageListModel.h"
#include "settings/SettingsList.h"
#include "settings/SettingsModel.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

namespace korvel::test {

// Opens a link of its own to the recorder, reads every setting and hands them over: to change some
// before the window connects, as another program would have, or to see what the recorder holds
// after the window has closed.
inline void onRecorder(const RecorderSetup& setup, const std::function<void(RecorderSettings&)>& use) {
    Device device(setup.config());
    if (!device.Open())
        throw std::runtime_error("the virtual recorder was not found");
    RecorderSettings settings(device);
    settings.readAllSettings();
    use(settings);
}

class ConnectedWindow : public WindowOnPage<gui::SettingsPage> {
public:
    int revalidations = 0; // SETTINGS_CHANGED events the page handled

    ConnectedWindow() { setup.start(); }

    // Opens the window on the Settings page; true once the settings are read and validated.
    bool open() {
        showOn(SETTINGS_PAGE);
        QObject::connect(page, &gui::TabPage::deviceEventHandled, [this](int code) {
            if (code == SETTINGS_CHANGED)
                ++revalidations;
        });
        return QTest::qWaitFor([this] { return validated(); }, 5000);
    }
    bool validated() const { return page->messages()->rowCount() > 0; }

    gui::SettingsList* list() const { return page->settingsList(); }
    gui::SettingsModel* model() const { return list()->settingsModel(); }
    RecorderSettings& settings() const { return page->settings(); }

    QString value(const SettingItem& item) const {
        return model()->indexOf(item, gui::SettingsModel::VALUE_COLUMN).data().toString();
    }
    RowMark mark(const SettingItem& item) const {
        return static_cast<RowMark>(model()->indexOf(item).data(gui::SettingsModel::MARK_ROLE).toInt());
    }
    QStringList messages() const {
        QStringList texts;
        for (int row = 0; row < page->messages()->rowCount(); ++row)
            texts << page->messages()->textAt(row);
        return texts;
    }
    // The centre of the item's row in the list's viewport.
    QPoint rowCentre(const SettingItem& item) const {
        return list()->visualRect(model()->indexOf(item)).center();
    }

    // Press, release, double-click, release: what the windowing system sends for a double-click.
    void doubleClick(const SettingItem& item) const {
        QWidget* viewport = list()->viewport();
        const QPoint pos = rowCentre(item);
        QTest::mousePress(viewport, Qt::LeftButton, {}, pos);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
        QMouseEvent twice(QEvent::MouseButtonDblClick, pos, viewport->mapToGlobal(pos), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &twice);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
    }
    // A right-click on the row, as the windowing system reports it.
    void rightClick(const SettingItem& item) const {
        const QPoint pos = rowCentre(item);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list()->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(list()->viewport(), &event);
    }
    void pressEnterOn(const SettingItem& item) const {
        list()->selectItem(item);
        QTest::keyClick(list(), Qt::Key_Return);
    }

    // The payloads of the requests with this opcode since the recorder's list was last cleared.
    std::vector<std::vector<uint8_t>> received(uint8_t opcode) const {
        std::vector<std::vector<uint8_t>> payloads;
        for (const auto& request : setup.recorder->requests())
            if (request.opcode == opcode)
                payloads.push_back(request.payload);
        return payloads;
    }
};

// What an open popup menu offered, entry by entry.
struct MenuEntryState {
    QString text;
    bool enabled;
    bool checked;
};

inline std::vector<MenuEntryState> entriesOf(const QMenu* menu) {
    std::vector<MenuEntryState> entries;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            entries.push_back({action->text(), action->isEnabled(), action->isChecked()});
    return entries;
}

// Acts once on the next popup menu, from inside its own loop: keeps its entries and its position,
// then chooses the entry with this text (or closes the menu when choose is empty).
struct PopupWatch {
    std::vector<MenuEntryState> entries;
    QPoint position;
    bool seen = false;
    std::unique_ptr<QTimer> timer = std::make_unique<QTimer>();

    explicit PopupWatch(const QString& choose = {}) {
        timer->setInterval(20);
        QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            timer->stop();
            seen = true;
            entries = entriesOf(menu);
            position = menu->pos();
            for (QAction* action : menu->actions()) {
                if (!choose.isEmpty() && action->text() == choose) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            }
            menu->close();
        });
        timer->start();
    }
    const MenuEntryState* entry(const QString& text) const {
        for (const auto& e : entries)
            if (e.text == text)
                return &e;
        return nullptr;
    }
};

} // namespace korvel::test

// Renders the Settings page and its dialogs, connected to a virtual recorder, into PNG files for a
// look without a desktop: the page at its first size and at the screen's size with a validation
// error showing, a row's popup menu, each editor with its meter moving, the timer editor, the
// profile choice and "Device time setup".
//   korvel_settings_shots OUTPUT_FOLDER en|ru
#include "SettingsTestSupport.h"
#include "ShotOutput.h"
#include "app/MainDlg.h"
#include "app/Pages.h"
#include "app/Translation.h"
#include "device/DeviceClock.h"
#include "device/DeviceTimeDlg.h"
#include "device/SettingsPage.h"
#include "settings/GainDialog.h"
#include "settings/LoopDialog.h"
#include "settings/MessageListModel.h"
#include "settings/SelectProfileDialog.h"
#include "settings/SettingsList.h"
#include "settings/SettingsMenu.h"
#include "settings/SourceDialog.h"
#include "settings/TimerDialog.h"
#include "settings/VoxDialog.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

ShotOutput output;

void save(QWidget* widget, const char* name) {
    output.save(widget, name);
}

// Shows a dialog beside the window, lets it run for a while (its meters tick) and saves it.
void shoot(QDialog& dialog, const char* name, int runMs = 300) {
    output.shoot(dialog, name, runMs);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PrivateSettings store;
    if (!output.start(argc, argv, "korvel_settings_shots"))
        return 2;

    RecorderSetup setup;
    setup.options.demo = true;
    setup.start();
    // A configuration with one error: 44100 Hz does not go with PCM-16. VOX on, a timer on.
    onRecorder(setup, [](RecorderSettings& s) {
        s.rate().setRate(44100);
        s.rate().writeToDevice();
        s.vox().setValues({9000, 15});
        s.vox().writeToDevice();
        s.timer(1).setValues(
            {TIMER_ON | TIMER_PERIODIC, 0x3E, localDateTime(2024, 3, 4, 9, 0, 0), 5400, 86400});
        s.timer(1).writeToDevice();
        s.timer(2).setValues({TIMER_ON | TIMER_WEEKLY, 0x23, localDateTime(2030, 1, 7, 7, 30, 0), 1800, 0});
        s.timer(2).writeToDevice();
    });

    Device device(setup.config());
    MainDlg window(device);
    window.showPage(SETTINGS_PAGE);
    window.show();
    auto* page = static_cast<SettingsPage*>(window.page(SETTINGS_PAGE));
    if (!QTest::qWaitFor([page] { return page->messages()->rowCount() > 0; }, 8000)) {
        std::fprintf(stderr, "the recorder did not connect\n");
        return 1;
    }
    QTest::qWait(1200); // the time line ticks
    save(&window, "settings-page");

    {
        auto menu = buildSettingsMenu(page->settings().rate(), &window);
        menu->popup(page->settingsList()->keyboardMenuPosition(page->settings().rate(), nullptr));
        QTest::qWait(200);
        save(menu.get(), "rate-menu");
        menu->close();
    }

    window.resize(window.screen()->availableGeometry().size());
    QTest::qWait(500);
    save(&window, "settings-page-maximised");
    window.resize(window.minimumSize());

    setup.recorder->setInputLevels(std::nullopt);
    {
        SourceDialog dialog(device, page->settings().sources().values(), &window);
        shoot(dialog, "source-dialog");
    }
    {
        VoxDialog dialog(device, page->settings().vox().values(), &window);
        shoot(dialog, "vox-dialog", 1500);
    }
    {
        // The left channel loud enough for its red lamp.
        setup.recorder->setInputLevels(std::pair{uint16_t(31500), uint16_t(9000)});
        GainDialog dialog(device, {-13, -13, GAIN_MANUAL}, &window);
        shoot(dialog, "gain-dialog", 800);
        setup.recorder->setInputLevels(std::nullopt);
    }
    {
        LoopDialog dialog(device, {2 * 3600 + 30 * 60}, &window);
        shoot(dialog, "loop-dialog");
    }
    {
        TimerDialog dialog(device, coreText(page->settings().timer(1).itemName()),
                           page->settings().timer(1).values(), &window);
        shoot(dialog, "timer-dialog");
    }
    {
        SelectProfileDialog dialog(device, ProfileMode::Load, &window);
        shoot(dialog, "profile-dialog");
    }
    {
        DeviceTimeDlg dialog(device, &window);
        shoot(dialog, "device-time-dialog", 1200);
    }
    return 0;
}

// The main window on the offscreen platform, connected to a virtual recorder over a pty.
#include "VirtualRecorder.h"
#include "app/MainDlg.h"

#include <QLabel>
#include <QTest>
#include <filesystem>

namespace fs = std::filesystem;

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void findsTheRecorderAndShowsIt() {
        std::string pattern = (fs::temp_directory_path() / "korvel-gui-XXXXXX").string();
        QVERIFY(::mkdtemp(pattern.data()));
        const fs::path folder = pattern;
        korvel::sim::Options options;
        options.linkPath = folder / "link";
        options.mediaRoot = folder / "media";
        options.serial = 417;
        fs::create_directories(options.mediaRoot);
        {
            korvel::sim::VirtualRecorder recorder(options);
            recorder.start();
            korvel::DeviceConfig config;
            config.roots = {(folder / "none").string(), (folder / "none").string(),
                            (folder / "none").string()};
            config.namedPorts = {options.linkPath.string()};
            config.mediaRoots = {options.mediaRoot.string()};
            korvel::gui::MainDlg window(std::make_unique<korvel::Device>(config));
            window.show();
            QCOMPARE(window.windowTitle(), QString("Manager"));
            auto* state = window.findChild<QLabel*>("connectionState");
            QVERIFY(state);
            QTRY_VERIFY_WITH_TIMEOUT(state->text().contains("serial number 417"), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(state->text().contains("KRVL2_00417"), 5000);

            recorder.stop();
            QTRY_VERIFY_WITH_TIMEOUT(state->text().contains("No recorder connected"), 5000);
        }
        fs::remove_all(folder);
    }
};

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"

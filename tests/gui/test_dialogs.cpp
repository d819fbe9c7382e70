// The PIN and About dialogs, the list columns, the Russian texts, and start-up's one-instance rule.
#include "GuiTestSupport.h"
#include "app/AboutDlg.h"
#include "app/Application.h"
#include "app/Ask.h"
#include "app/ChangePinDlg.h"
#include "app/EnterPinDlg.h"
#include "app/ListColumns.h"
#include "app/MainDlg.h"
#include "app/MessageBox.h"
#include "app/SingleInstance.h"
#include "app/Translation.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <QUrl>

using namespace korvel;
using namespace korvel::gui;
using namespace korvel::test;

namespace {

// What a message box showed: the text, the icon, and whether the text was treated as markup.
struct Shown {
    QString text;
    QMessageBox::Icon icon;
    Qt::TextFormat format;
};

// Answers the next message box with its first button, keeping what it said.
std::unique_ptr<QTimer> acknowledge(std::vector<Shown>& shown) {
    // The handler captures shown by reference, so the vector must outlive the returned timer.
    // Clicking the first button answers any box, whatever buttons it has.
    return whenModal<QMessageBox>([&shown](QMessageBox* box) {
        shown.push_back({box->text(), box->icon(), box->textFormat()});
        box->buttons().first()->click();
    });
}

// Types into the three fields, found by object name; the dialog reads them only when it is
// accepted.
void fill(ChangePinDlg& dialog, const char* current, const char* newPin, const char* confirmation) {
    dialog.findChild<QLineEdit*>("currentPin")->setText(current);
    dialog.findChild<QLineEdit*>("newPin")->setText(newPin);
    dialog.findChild<QLineEdit*>("confirmation")->setText(confirmation);
}

// Receives the web addresses the program opens.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name "open" given to setUrlHandler, so renaming it
    // would break the routing.
    void open(const QUrl& url) { opened.append(url); }
};

} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
    PrivateSettings settings;

private slots:
    void messagesShowFileNamesAsTheyAreNotAsMarkup() {
        std::vector<Shown> shown;
        const auto answer = acknowledge(shown);
        const QString text = QStringLiteral("File <b>REC</b><img src=x>.wav already exists. Overwrite?");
        showMessage(nullptr, korvel::MSG_ICON_QUESTION, text);
        QCOMPARE(shown.size(), 1u);
        QCOMPARE(shown[0].text, text);
        // Plain-text format keeps names containing tags from being rendered as markup, so the text
        // appears exactly as passed in.
        QCOMPARE(shown[0].format, Qt::PlainText);
    }

    void changePinChecksConfirmationAndCurrentPin() {
        RecorderSetup setup;
        // The current PIN is typed as the hex digits of the stored value: "77" and "0077" both
        // match 0x77, while "78" does not.
        setup.options.pin = 0x77;
        auto& recorder = setup.start();
        Device device(setup.config());
        QVERIFY(device.Open());
        ChangePinDlg dialog(device);
        dialog.show();
        std::vector<Shown> shown;

        struct Case {
            const char *current, *newPin, *confirmation, *message;
        };
        // Texts are compared, not values: leading zeros make a mismatch.
        for (const Case& c : {Case{"77", "1234", "01234", "New PIN-code and confirmation mismatch"},
                              Case{"78", "1234", "1234", "Invalid current PIN-code"}}) {
            fill(dialog, c.current, c.newPin, c.confirmation);
            // A watcher is armed fresh for each case and destroyed at the end of the iteration, so
            // each rejected accept is answered once.
            const auto answer = acknowledge(shown);
            dialog.accept();
            QCOMPARE(shown.back().text, QString(c.message));
            QCOMPARE(shown.back().icon, QMessageBox::Warning);
            QVERIFY(dialog.isVisible());
            // A rejected accept leaves the dialog open and the recorder's PIN unchanged.
            QCOMPARE(recorder.pin(), 0x77u);
        }

        // A link that fails says so plainly, and the dialog stays.
        recorder.addFault(sim::Fault::parse("silent:0x02"));
        fill(dialog, "77", "1234", "1234");
        {
            const auto answer = acknowledge(shown);
            dialog.accept();
        }
        QCOMPARE(shown.back().text, QString("Device I/O error"));
        QCOMPARE(shown.back().icon, QMessageBox::NoIcon);
        QVERIFY(dialog.isVisible());
        recorder.clearFaults();

        // Both new fields empty: the PIN becomes 0, the one the connection cycle offers first.
        fill(dialog, "0077", "", "");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(recorder.pin(), 0u);
        // Only three boxes were shown, so the successful change showed none.
        QCOMPARE(shown.size(), 3u);
    }

    void pinDialogsCloseWhenTheLinkCloses() {
        RecorderSetup setup;
        setup.start();
        Device device(setup.config());
        QVERIFY(device.Open());
        ChangePinDlg change(device);
        EnterPinDlg enter(device, "12");
        change.show();
        enter.show();
        auto* pin = enter.findChild<QLineEdit*>("pin");
        QCOMPARE(pin->text(), QString("12")); // what was typed before
        QCOMPARE(pin->maxLength(), 8);
        QCOMPARE(pin->echoMode(), QLineEdit::Password);
        // Letters are dropped as they are typed, so only the digits are added to the text that was
        // there before.
        QTest::keyClicks(pin, "3a4");
        QCOMPARE(enter.pin(), QString("1234")); // digits only
        // Waiting first shows that neither dialog closes on its own while the link stays open.
        QTest::qWait(700);
        QVERIFY(change.isVisible() && enter.isVisible());
        device.Close();
        // Closing the device rejects both dialogs within a second.
        QTRY_VERIFY_WITH_TIMEOUT(!change.isVisible() && !enter.isVisible(), 1000);
        QCOMPARE(change.result(), int(QDialog::Rejected));
        QCOMPARE(enter.result(), int(QDialog::Rejected));
    }

    void aboutShowsTheVersionAndOpensTheMakersSite() {
        UrlCatcher catcher;
        // Routes https links to the catcher instead of the desktop browser. The handler is removed
        // before the comparison, so a failure does not leave it installed.
        QDesktopServices::setUrlHandler("https", &catcher, "open");
        AboutDlg about;
        QCOMPARE(about.findChild<QLabel*>("product")->text(),
                 QString("Korvel digital voice-recorder adjustment software"));
        QCOMPARE(about.findChild<QLabel*>("version")->text(), QString("Version " KORVEL_VERSION));
        auto* maker = about.findChild<QLabel*>("makerLink");
        QVERIFY(maker->text().contains("Brennic</a>"));
        emit maker->linkActivated("https://www.brennic.com/");
        QDesktopServices::unsetUrlHandler("https");
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl("https://www.brennic.com/")});
    }

    void listColumnsRememberTheirWidths() {
        PrivateSettings::clear();
        auto makeList = [] {
            auto list = std::make_unique<QTreeWidget>();
            list->resize(404, 200);
            return list;
        };
        auto list = makeList();
        // The percentages are taken of the viewport width. The first column gets 30 percent,
        // rounded down by integer division; a width of 0 means the rest. With a 400-pixel client,
        // that is 120 and 280.
        const int client = list->maximumViewportSize().width();
        {
            ListColumns columns(list.get(), "Test\\List");
            QCOMPARE(columns.addColumn("Parameter", 30), 0);
            QCOMPARE(columns.addColumn("Value", 0, Qt::AlignRight), 1);
            QCOMPARE(list->header()->sectionSize(0), 30 * client / 100);
            QCOMPARE(list->header()->sectionSize(1), client - 30 * client / 100);
            QCOMPARE(list->headerItem()->text(1), QString("Value"));
            columns.setSortIndicator(1, SortMarker::Down);
            QVERIFY(list->header()->isSortIndicatorShown());
            QCOMPARE(list->header()->sortIndicatorSection(), 1);
            QCOMPARE(list->header()->sortIndicatorOrder(), Qt::DescendingOrder);
            // ListColumns saves the widths when it is destroyed at the end of this block, under
            // the key Column0Width in the given section.
            list->header()->resizeSection(0, 150); // the user drags the first column
        }
        QCOMPARE(SettingsSection("Test\\List")->value("Column0Width").toInt(), 150);
        auto again = makeList();
        ListColumns columns(again.get(), "Test\\List");
        columns.addColumn("Parameter", 30);
        columns.addColumn("Value", 0);
        QCOMPARE(again->header()->sectionSize(0), 150);
        // The dragged first column comes back at 150, while the second column keeps the width it
        // was first given.
        QCOMPARE(again->header()->sectionSize(1), client - 30 * client / 100);
    }

    void russianTextsReplaceTheEnglishOnes() {
        const std::unique_ptr<QTranslator> translator(installLanguage(Language::Russian));
        QVERIFY(translator);
        QCOMPARE(coreText("Device I/O error"), QString("Ошибка ввода-вывода устройства"));
        Device device(RecorderSetup().config());
        MainDlg window(device);
        QStringList buttons;
        for (QAction* action : window.pageBar()->actions())
            buttons << action->text();
        QCOMPARE(buttons, QStringList({"Обзор", "Настройки", "Записи", "Выход"}));
        // Text with no translation falls back to the English source unchanged.
        QCOMPARE(coreText("a text nobody translated"), QString("a text nobody translated"));
        // English is reinstalled so that later tests see English texts again.
        installLanguage(Language::English);
    }

    void translationsAreFoundInstalledAndInTheBuildTree() {
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        QVERIFY(QDir(prefix.path()).mkpath("bin"));
        QVERIFY(QDir(prefix.path()).mkpath("share/korvel-manager/translations"));
        const QString installed = prefix.filePath("share/korvel-manager/translations/korvel_ru.qm");
        QFile file(installed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An empty file is enough; only the file's existence matters for the installed lookup.
        file.close();
        // An installed program reads the installed file, wherever the installation lies.
        QCOMPARE(findTranslation("korvel_ru.qm", prefix.filePath("bin")),
                 QFileInfo(installed).absoluteFilePath());
        // A program in the build tree (this test, or the built korvel-manager) reads the compiled one.
        const QString built = findTranslation("korvel_ru.qm", prefix.path());
        // The result must be a non-empty compiled file under a translations folder.
        QVERIFY(built.endsWith("/translations/korvel_ru.qm"));
        QVERIFY(QFileInfo(built).size() > 0);
        // An unknown language yields an empty path.
        QVERIFY(findTranslation("korvel_xx.qm", prefix.filePath("bin")).isEmpty());
    }

    void aSecondInstanceIsRefused() {
        // Holds the instance lock for the whole test, so the program started below finds it taken.
        const SingleInstance first; // in this test's own temporary folder
        QCOMPARE(first.state(), SingleInstance::State::Acquired);
        std::vector<Shown> shown;
        const auto answer = acknowledge(shown);
        // The refused start returns 1 after showing one box without an icon, and no main window is
        // created.
        QCOMPARE(runApplication({"korvel-manager", "--lang", "en"}), 1);
        QCOMPARE(shown.size(), 1u);
        QCOMPARE(shown[0].text, QString("Another instance of the application is already running"));
        QCOMPARE(shown[0].icon, QMessageBox::NoIcon);
        for (QWidget* window : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<MainDlg*>(window));
    }

    // An unsupported --lang value ends with exit code 2, distinct from the 1 of a refused second
    // instance.
    void anUnknownLanguageIsAnError() { QCOMPARE(runApplication({"korvel-manager", "--lang", "de"}), 2); }
};

QTEST_MAIN(DialogsTest)
#include "test_dialogs.moc"

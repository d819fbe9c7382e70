// "Check File": the watermark check of one recording. The scan runs on a thread of the dialog from
// its creation; every 100 ms the dialog moves its bar, and once the scan has ended it lists the
// fragments (under the strip that draws them), swaps "Cancel" for "Close" and shows what stopped
// the scan, if anything did. Closing the dialog early cancels the scan and waits for its thread.
#pragma once

#include "analysis/WatermarkScan.h"

#include <QDialog>
#include <QTimer>
#include <atomic>
#include <memory>
#include <thread>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace korvel::gui {

class FragmentModel;
class WatermarkStrip;

class WatermarkDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int TICK_MS = 100;
    static constexpr int TIME_COLUMN_PERCENT = 15;

    // Opens the file and starts the scan. A file that cannot be opened or read, or is no recording
    // with watermarks to look for, throws its Exception, and there is no dialog.
    WatermarkDlg(const QString& path, QWidget* parent = nullptr);
    // Cancels a scan still running and waits for its thread.
    ~WatermarkDlg() override;

    bool scanRunning() const { return worker_.joinable(); }
    const WatermarkScan& scan() const { return *scan_; }
    FragmentModel* fragments() const { return fragments_; }
    QTableView* fragmentList() const { return list_; }
    WatermarkStrip* strip() const { return strip_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Room around a time in its cell.
    static constexpr int TIME_PADDING = 16;

    void tick();
    void scanEnded();

    std::unique_ptr<WatermarkScan> scan_;
    std::atomic<bool> ended_{false};
    std::thread worker_;
    QLineEdit* file_;
    QLabel* duration_;
    QLabel* percent_;
    QProgressBar* bar_;
    WatermarkStrip* strip_;
    FragmentModel* fragments_;
    QTableView* list_;
    QPushButton* cancel_;
    QPushButton* close_;
    QTimer timer_;
    bool columnsSized_ = false;
};

} // namespace korvel::gui

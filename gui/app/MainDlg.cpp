#include "app/MainDlg.h"

#include "app/NumberText.h"

#include <QVBoxLayout>

namespace korvel::gui {

MainDlg::MainDlg(std::unique_ptr<Device> device, QWidget* parent)
    : QWidget(parent), device_(std::move(device)), state_(new QLabel(this)) {
    setWindowTitle(tr("Manager"));
    setObjectName("MainDlg");
    state_->setObjectName("connectionState");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(state_);
    layout->addStretch();
    resize(640, 420);
    connect(&cycle_, &QTimer::timeout, this, &MainDlg::probeOrKeepAlive);
    cycle_.start(1000);
    QTimer::singleShot(50, this, &MainDlg::probeOrKeepAlive);
    showState();
}

void MainDlg::probeOrKeepAlive() {
    try {
        if (!device_->isOpen()) {
            if (device_->Open() && device_->CheckPin(""))
                device_->ReadMemoryState();
            else
                device_->Close();
        } else {
            device_->ReadMemoryState();
            if (!device_->hasDrive())
                device_->FindDrive();
        }
    } catch (...) {
        device_->Close();
    }
    showState();
}

void MainDlg::showState() {
    if (!device_->isOpen()) {
        state_->setText(tr("No recorder connected"));
        return;
    }
    state_->setText(
        tr("Connected: serial number %1, firmware %2\nVolume: %3\nFree memory, KB: %4")
            .arg(device_->serialNumber())
            .arg(QString::fromStdString(device_->firmwareVersion()))
            .arg(device_->hasDrive() ? QString::fromStdString(device_->driveRoot()) : tr("not found"))
            .arg(QString::fromStdString(formatKilobytes(device_->memoryState().free))));
}

} // namespace korvel::gui

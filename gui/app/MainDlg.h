// The main window: for now the connection cycle and a line that tells what is connected.
#pragma once

#include "device/Device.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace korvel::gui {

class MainDlg : public QWidget {
    Q_OBJECT
public:
    explicit MainDlg(std::unique_ptr<Device> device, QWidget* parent = nullptr);

private:
    void probeOrKeepAlive();
    void showState();

    std::unique_ptr<Device> device_;
    QLabel* state_;
    QTimer cycle_;
};

} // namespace korvel::gui

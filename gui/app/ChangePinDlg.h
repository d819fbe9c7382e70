// "Change PIN-code": the current PIN, the new one and its confirmation.
#pragma once

#include "device/Device.h"

#include <QDialog>

class QLineEdit;

namespace korvel::gui {

class ChangePinDlg : public QDialog {
    Q_OBJECT
public:
    explicit ChangePinDlg(Device& device, QWidget* parent = nullptr);

    // OK: changes the PIN, or says why not and stays open.
    void accept() override;

private:
    Device& device_;
    QLineEdit* current_;
    QLineEdit* new_;
    QLineEdit* confirmation_;
};

} // namespace korvel::gui

// "Enter PIN-code": asked while the recorder refuses the PIN it was offered.
#pragma once

#include "device/Device.h"

#include <QDialog>

class QLineEdit;

namespace korvel::gui {

class EnterPinDlg : public QDialog {
    Q_OBJECT
public:
    EnterPinDlg(Device& device, const QString& pin, QWidget* parent = nullptr);
    QString pin() const;

private:
    QLineEdit* pin_;
};

} // namespace korvel::gui

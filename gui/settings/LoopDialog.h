// "Loop recording": the length of the ring in hours and minutes, or off.
#pragma once

#include "device/Device.h"
#include "settings/Editors.h"

#include <QDialog>

class QSpinBox;

namespace korvel::gui {

class LoopDialog : public QDialog {
    Q_OBJECT
public:
    LoopDialog(Device& device, const LoopValues& values, QWidget* parent = nullptr);

    LoopValues result() const { return result_; }
    void accept() override;

private:
    QSpinBox* hours_;
    QSpinBox* minutes_;
    LoopValues result_;
};

} // namespace korvel::gui

// "Formatting": the choice between a fast and a full format, with the warning that every record
// on the recorder will be lost. Start or Cancel; closes itself when the recorder goes away.
#pragma once

#include "device/Device.h"

#include <QDialog>

class QCheckBox;

namespace korvel::gui {

class FormatDlg : public QDialog {
    Q_OBJECT
public:
    FormatDlg(Device& device, QWidget* parent);

    // Whether "Fast" was checked when Start was pressed.
    bool fast() const { return fast_; }
    QCheckBox* fastBox() const { return fastBox_; }

    void accept() override;

private:
    QCheckBox* fastBox_;
    bool fast_ = false;
};

} // namespace korvel::gui

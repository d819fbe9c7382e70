// "Select profile": the profile slot to save the settings to, or to load them from.
#pragma once

#include "device/Device.h"
#include "settings/Profiles.h"

#include <QDialog>
#include <optional>

class QComboBox;

namespace korvel::gui {

class SelectProfileDialog : public QDialog {
    Q_OBJECT
public:
    SelectProfileDialog(Device& device, ProfileMode mode, QWidget* parent = nullptr);

    // The chosen slot, once the dialog ended with OK.
    std::optional<ProfileSlot> slot() const { return slot_; }
    // Without a selected entry OK does nothing.
    void accept() override;

private:
    QComboBox* profiles_;
    std::optional<ProfileSlot> slot_;
};

} // namespace korvel::gui

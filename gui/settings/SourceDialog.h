// "Select source": the source of each channel and whether only the left one records.
#pragma once

#include "device/Device.h"
#include "settings/Editors.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QRadioButton;

namespace korvel::gui {

class SourceDialog : public QDialog {
    Q_OBJECT
public:
    SourceDialog(Device& device, const SourceValues& values, QWidget* parent = nullptr);

    // The values the controls give (what OK hands back).
    SourceValues result() const;

private:
    using ChannelButtons = std::array<QRadioButton*, 4>; // in SourceChoice order
    QWidget* channelGroup(const QString& title, const QString& namePrefix, ChannelButtons& buttons);
    static SourceChoice chosen(const ChannelButtons& buttons);
    void updateRightChannel();

    ChannelButtons left_{};
    ChannelButtons right_{};
    QCheckBox* mono_;
};

} // namespace korvel::gui

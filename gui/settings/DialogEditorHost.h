// The settings page's editors: each item's editor opens as its modal dialog over the page.
#pragma once

#include "device/Device.h"
#include "settings/EditorHost.h"

class QWidget;

namespace korvel::gui {

class DialogEditorHost final : public EditorHost {
public:
    DialogEditorHost(Device& device, QWidget* parent) : device_(device), parent_(parent) {}

    int editSources(SourceValues& values) override;
    int editVox(VoxValues& values) override;
    int editGain(GainValues& values) override;
    int editLoop(LoopValues& values) override;
    int editTimer(const std::string& title, TimerValues& values) override;

private:
    Device& device_;
    QWidget* parent_;
};

} // namespace korvel::gui

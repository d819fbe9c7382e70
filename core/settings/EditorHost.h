// Runs an item's editor: the GUI opens the dialog, the command line fills in values from its arguments.
// Each call starts from the item's values, changes them on OK, and returns the dialog's result
// (DIALOG_OK, DIALOG_CANCEL, or TIMER_DIALOG_OFF from the timer editor).
#pragma once

#include "settings/EditorValues.h"

#include <string>

namespace korvel {

class EditorHost {
public:
    virtual ~EditorHost() = default;
    virtual int editSources(SourceValues& values) = 0;
    virtual int editVox(VoxValues& values) = 0;
    virtual int editGain(GainValues& values) = 0;
    virtual int editLoop(LoopValues& values) = 0;
    // title: the timer's name ("Timer 1" ...).
    virtual int editTimer(const std::string& title, TimerValues& values) = 0;
};

} // namespace korvel

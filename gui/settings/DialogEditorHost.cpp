#include "settings/DialogEditorHost.h"

#include "app/Translation.h"
#include "settings/GainDialog.h"
#include "settings/LoopDialog.h"
#include "settings/SourceDialog.h"
#include "settings/TimerDialog.h"
#include "settings/VoxDialog.h"

namespace korvel::gui {

namespace {

// On OK the dialog's result becomes the values. A dialog that ended for any other reason (Cancel,
// Esc, the close box, a lost link) counts as cancelled.
template <class Dialog, class Values> int finish(int ended, const Dialog& dialog, Values& values) {
    if (ended != QDialog::Accepted)
        return DIALOG_CANCEL;
    values = dialog.result();
    return DIALOG_OK;
}

template <class Dialog, class Values> int runDialog(Device& device, QWidget* parent, Values& values) {
    Dialog dialog(device, values, parent);
    return finish(dialog.exec(), dialog, values);
}

} // namespace

int DialogEditorHost::editSources(SourceValues& values) {
    return runDialog<SourceDialog>(device_, parent_, values);
}

int DialogEditorHost::editVox(VoxValues& values) {
    return runDialog<VoxDialog>(device_, parent_, values);
}

int DialogEditorHost::editGain(GainValues& values) {
    return runDialog<GainDialog>(device_, parent_, values);
}

int DialogEditorHost::editLoop(LoopValues& values) {
    return runDialog<LoopDialog>(device_, parent_, values);
}

int DialogEditorHost::editTimer(const std::string& title, TimerValues& values) {
    TimerDialog dialog(device_, coreText(title), values, parent_);
    const int ended = dialog.exec();
    return ended == TIMER_DIALOG_OFF ? TIMER_DIALOG_OFF : finish(ended, dialog, values);
}

} // namespace korvel::gui

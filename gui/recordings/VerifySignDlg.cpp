#include "recordings/VerifySignDlg.h"

namespace korvel::gui {

// Transitional: the dialog is being built on its own branch; this keeps the callers linking.
void runVerifySignDialog(QWidget*) {}

} // namespace korvel::gui

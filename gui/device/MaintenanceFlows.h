// The Overview page's maintenance commands, each a whole flow with its questions, dialogs and
// messages: formatting the memory, updating the firmware, writing the Manager to the recorder.
#pragma once

class QWidget;

namespace korvel::gui {

class PageHost;

void runFormatMemory(PageHost& host, QWidget* parent);
void runFirmwareUpdate(PageHost& host, QWidget* parent);
void runWriteManager(PageHost& host, QWidget* parent);

} // namespace korvel::gui

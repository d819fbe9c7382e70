// The Overview page's maintenance commands, each a whole flow with its questions, dialogs and
// messages: formatting the memory, updating the firmware, writing the Manager to the recorder.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace korvel::gui {

class PageHost;

void runFormatMemory(PageHost& host, QWidget* parent);
void runFirmwareUpdate(PageHost& host, QWidget* parent);
void runWriteManager(PageHost& host, QWidget* parent);
// The Manager flow with the image to write in place of the running program (none: nothing is sent).
void runWriteManager(PageHost& host, QWidget* parent, const std::optional<std::string>& image);

} // namespace korvel::gui

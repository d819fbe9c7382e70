// A list of files as file managers take it from the clipboard or a drag: their URLs
// (text/uri-list) and the same list marked as a copy (x-special/gnome-copied-files).
#pragma once

#include <QMimeData>
#include <string>
#include <vector>

namespace korvel::gui {

QMimeData* fileListMimeData(const std::vector<std::string>& paths);

} // namespace korvel::gui

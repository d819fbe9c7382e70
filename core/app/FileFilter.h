// File-type filters of the file dialogs, written as "Description|patterns|Description|patterns|"
// (patterns separated by ';'), and the entries a Qt-style dialog takes for them.
#pragma once

#include <string>
#include <vector>

namespace korvel {

// One entry per description: "Description (patterns)" with the patterns separated by spaces, "*.*"
// written as "*" so that it also takes names without a dot. A description without its patterns is
// dropped. The dialog shows the description alone (its last parenthesised group hidden).
std::vector<std::string> fileDialogNameFilters(const std::string& filter);

} // namespace korvel

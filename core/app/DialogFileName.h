// The name a file dialog proposes. A name the file system cannot take (empty, ".", "..", holding a
// '/' or a NUL, or longer than a folder entry may be) is refused by the dialog; such a name is not
// proposed, and the dialog opens with an empty name, as it would show itself again after refusing it.
#pragma once

#include <string>

namespace korvel {

// True when name can stand as one entry of a folder.
bool isUsableFileName(const std::string& name);

// The last component of path when it is a usable name, else "".
std::string dialogPresetName(const std::string& path);

} // namespace korvel

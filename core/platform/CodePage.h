// The ANSI code page of the user-interface language: windows-1252 for English,
// windows-1251 for Russian. Texts on the link and in exported files use it.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

enum class CodePage { Windows1252, Windows1251 };

void setAnsiCodePage(CodePage page);
CodePage ansiCodePage();

// UTF-8 to the ANSI code page; characters it cannot hold (and broken UTF-8) become '?'.
std::string toAnsi(std::string_view utf8, CodePage page);
inline std::string toAnsi(std::string_view utf8) {
    return toAnsi(utf8, ansiCodePage());
}
// The ANSI code page to UTF-8.
std::string fromAnsi(std::string_view ansi, CodePage page);
inline std::string fromAnsi(std::string_view ansi) {
    return fromAnsi(ansi, ansiCodePage());
}

} // namespace korvel

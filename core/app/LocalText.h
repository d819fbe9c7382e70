// The program's own texts in the user-interface language. The core writes its texts in English; a
// front end that shows another language installs a lookup that gives the translation of an English
// text (a printf template included). Without one, and for texts it does not know, the English text
// stays. The command line installs none.
#pragma once

#include <cstdarg>
#include <string>

namespace korvel {

// Returns the translation of english, or english itself. Must be callable from any thread.
using TextLookup = std::string (*)(const char* english);

// nullptr removes the lookup.
void setTextLookup(TextLookup lookup);

// The text in the user-interface language.
std::string localText(const char* english);
std::string localText(const std::string& english);

// Formats with the translated template. A translation whose conversions (%u, %.1f, %s, ...) are not
// those of the English template, in the same order, is not used: the English template is.
std::string localFormat(const char* english, ...) __attribute__((format(printf, 1, 2)));
std::string vlocalFormat(const char* english, va_list args);

// The conversions of a printf template in order ("%u", "%02u", "%.1f"), "%%" left out.
std::string printfConversions(const std::string& fmt);

} // namespace korvel

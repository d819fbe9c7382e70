// The C runtime locale the programs run with.
#pragma once

namespace korvel {

// UTF-8 characters, English system texts and numbers with a decimal point, the same on every machine.
// Dates and times are formatted by formatTime and names ordered by the collator, neither of which
// follows this locale. Call it after anything that sets the locale from the environment (Qt does).
void setProgramLocale();

} // namespace korvel

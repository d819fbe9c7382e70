/*
 * Describes a source code as text, one channel half at a time.
 */
#include "settings/SourceText.h"

#include "app/LocalText.h"

namespace korvel {

namespace {

std::string halfText(unsigned half) {
    static const char* const names[] = {"External microphone", "Internal microphone", "Line input",
                                        "Line input"};
    std::string list;
    // Sources are listed in bit order, e.g. half 0x5 gives "External microphone, Line input"; an
    // empty half gives "No source".
    for (unsigned bit = 0; bit < 4; ++bit) {
        if (half & (1u << bit)) {
            if (!list.empty())
                list += ", ";
            list += localText(names[bit]);
        }
    }
    return list.empty() ? localText("No source") : list;
}

} // namespace

std::string SourceText(uint8_t sourceCode, uint16_t channels) {
    const std::string left = halfText(sourceCode & 0x0F);
    // Any channel count other than 1 shows both halves.
    if (channels == 1)
        return left;
    return localFormat("Left: %s; Rigth: %s", left.c_str(), halfText(sourceCode >> 4).c_str());
}

} // namespace korvel

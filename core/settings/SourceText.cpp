#include "settings/SourceText.h"

namespace korvel {

namespace {

std::string halfText(unsigned half) {
    static const char* const names[] = {"External microphone", "Internal microphone", "Line input",
                                        "Line input"};
    std::string list;
    for (unsigned bit = 0; bit < 4; ++bit) {
        if (half & (1u << bit)) {
            if (!list.empty())
                list += ", ";
            list += names[bit];
        }
    }
    return list.empty() ? "No source" : list;
}

} // namespace

std::string SourceText(uint8_t sourceCode, uint16_t channels) {
    const std::string left = halfText(sourceCode & 0x0F);
    if (channels == 1)
        return left;
    return "Left: " + left + "; Rigth: " + halfText(sourceCode >> 4);
}

} // namespace korvel

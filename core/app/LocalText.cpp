/*
 * Keeps one process-wide lookup in an atomic pointer, and formats with a translation only when its
 * printf conversions match the English template's, so no argument is read by the wrong conversion.
 */
#include "app/LocalText.h"

#include "app/Format.h"

#include <atomic>
#include <cstdarg>
#include <cstring>

namespace korvel {

namespace {

std::atomic<TextLookup> installedLookup{nullptr};

bool isConversionLetter(char c) {
    // The '\0' check is needed because strchr also finds the string's own terminator.
    return c != '\0' && std::strchr("diouxXeEfFgGaAcspn", c) != nullptr;
}

} // namespace

void setTextLookup(TextLookup lookup) {
    installedLookup.store(lookup);
}

std::string localText(const char* english) {
    const TextLookup lookup = installedLookup.load();
    return lookup ? lookup(english) : std::string(english);
}

std::string localText(const std::string& english) {
    return localText(english.c_str());
}

std::string printfConversions(const std::string& fmt) {
    std::string conversions;
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%')
            continue;
        if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t end = i + 1;
        // Flags, width and precision up to the conversion letter belong to the conversion, so
        // "%02u" and "%u" differ.
        while (end < fmt.size() && !isConversionLetter(fmt[end]))
            ++end;
        // An unfinished conversion counts whole, so that it never matches a finished one.
        conversions.append(fmt, i, end - i + 1);
        conversions += ' ';
        i = end;
    }
    return conversions;
}

std::string vlocalFormat(const char* english, va_list args) {
    const std::string translated = localText(english);
    // English "%u of %u" against translation "%s de %u" compares "%u %u " with "%s %u ", so the
    // English template is used.
    const bool sameConversions = printfConversions(translated) == printfConversions(english);
    return vformat(sameConversions ? translated.c_str() : english, args);
}

std::string localFormat(const char* english, ...) {
    va_list args;
    va_start(args, english);
    std::string out = vlocalFormat(english, args);
    va_end(args);
    return out;
}

} // namespace korvel

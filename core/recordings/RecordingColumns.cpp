/*
 * Turns one RecordingEntry into the text of one list cell, column by column. FormatColumn answers
 * the name, size and creation time for every row. The mode, summary, duration and source columns
 * are filled only when the entry carries audio details read from its header; otherwise they are
 * empty. Small helpers build the mode letters, a rate, channel and encoding summary, an h:mm:ss
 * duration, and a source name cut to 255 characters.
 */
#include "recordings/RecordingColumns.h"

#include "app/Format.h"
#include "app/LocalText.h"
#include "app/NumberText.h"
#include "device/DeviceClock.h"
#include "recordings/FileTime.h"
#include "settings/SourceText.h"

namespace korvel {

const char* const RECORDING_COLUMN_TITLES[RECORDING_COLUMN_COUNT] = {
    "Name", "Size, KB", "Created", "Recording mode", "Audio summary", "Duration", "Source",
};

namespace {

constexpr size_t MAX_SOURCE_LENGTH = 255;

std::string modeText(uint8_t flags) {
    // The first letter is "T" for timer or "M" otherwise, then the suffixes follow in a fixed
    // order: flags 0x07 give "T-V-L" and flags 0x04 give "M-L".
    std::string text = (flags & MODE_TIMER) ? "T" : "M";
    if (flags & MODE_VOICE_ACTIVATED)
        text += "-V";
    if (flags & MODE_LOOP)
        text += "-L";
    return text;
}

std::string summaryText(const FormatBlock& format) {
    std::string text = localFormat("%u Hz", format.sampleRate) + ", ";
    text += localText(format.channels == 1 ? "mono" : "stereo") + ", ";
    if (format.formatTag == WAV_FORMAT_ALAW)
        text += "A-Law";
    else if (format.formatTag == WAV_FORMAT_MULAW)
        text += "Mu-Law";
    else
        text += localFormat("PCM %d bits", format.bitsPerSample);
    return text;
}

std::string durationText(uint32_t seconds) {
    if (seconds == UNKNOWN_DURATION)
        return "??:??:??";
    // Hours are not wrapped at 24: 90061 seconds gives "25:01:01".
    return format("%u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Cuts a UTF-8 text to at most max characters without splitting one.
std::string cutCharacters(const std::string& text, size_t max) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) count as characters. The cut
        // falls at the lead byte of character max+1: "abc" with max 2 reaches 'c' when characters
        // is 2 and returns "ab".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && characters++ == max)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

std::string formatFileTime(uint64_t fileTime) {
    return formatLocalTime("%c", fileTimeToUnix(fileTime));
}

std::string FormatColumn(int column, const RecordingEntry& entry) {
    switch (column) {
    case COLUMN_NAME:
        return entry.name;
    case COLUMN_SIZE:
        // Folders show an empty size cell rather than "0".
        return entry.isFolder() ? std::string() : formatKilobytes(entry.size);
    case COLUMN_CREATED:
        return formatFileTime(entry.created);
    default:
        break;
    }
    // The last four columns all need the header's details, so a row without them stops here with
    // empty text.
    if (!entry.hasAudioInfo())
        return {};
    switch (column) {
    case COLUMN_MODE:
        return modeText(entry.privateInfo.modeFlags);
    case COLUMN_SUMMARY:
        return summaryText(entry.format);
    case COLUMN_DURATION:
        return durationText(entry.duration);
    case COLUMN_SOURCE:
        return cutCharacters(SourceText(entry.privateInfo.sourceCode, entry.format.channels),
                             MAX_SOURCE_LENGTH);
    default:
        return {};
    }
}

} // namespace korvel

// The WAV header readers on hostile files: the recordings list's strict reader with the row texts it
// feeds, and the watermark check's chunk walk, must end without a crash, a hang or an unbounded
// allocation.
#include "FuzzFile.h"

#include "analysis/AudioLayout.h"
#include "recordings/KorvelWavFile.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingEntry.h"

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzFile& file = fuzz::FuzzFile::instance();
    file.set(data, size);
    try {
        KorvelWavFile wav(file.path());
        RecordingEntry entry;
        entry.name = "x.rng";
        wav.ReadHeader(entry);
        // The row as the list shows it, with whatever the header holds.
        entry.duration = recordingDuration(entry.format, entry.dataLength);
        entry.flags |= ENTRY_HAS_AUDIO_INFO;
        for (int column = 0; column < RECORDING_COLUMN_COUNT; ++column)
            FormatColumn(column, entry);
    } catch (const KorvelWavFile::Exception&) {
    }
    FileHandle handle(file.path(), FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    readAudioLayout(handle);
    return 0;
}

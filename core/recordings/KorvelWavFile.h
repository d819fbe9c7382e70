// A recording file on the recorder's volume.
#pragma once

namespace korvel {

class KorvelWavFile {
public:
    // The file cannot be opened or its RIFF structure is not what the reader expects.
    struct Exception {};
};

} // namespace korvel

// What an import takes from the recorder's volume, and where each recording goes in the archive:
// every ".wav" and ".rng" file (any case) in every folder of the volume, passing over what the
// recordings list passes over (hidden entries) and links to folders; each goes to
// ARCHIVE/VOLUME/<its folder on the volume>/, a ring file that can be unrolled as a ".wav".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvel {

struct ImportSource {
    std::string path;     // on the volume, '/'-separated, from its root
    std::string fullPath; // where the program reads it
    uint64_t size = 0;
    uint64_t modified = 0; // ns since 1970
    bool unroll = false;   // a ring file that is unrolled on import
};

// The recordings under volumeRoot in path order. A folder with the identity of skipFolder (the archive,
// when it lies on the volume) is not entered. unrollRings: ring files that can be unrolled are.
// Throws FileException when the volume's root cannot be read; a sub-folder that cannot be read is
// passed over.
std::vector<ImportSource> findRecordings(const std::string& volumeRoot, bool unrollRings,
                                         const std::string& skipFolder);

// The name in the archive: VOLUME/<path>, with ".wav" for the extension of an unrolled ring.
std::string archiveName(const std::string& volume, const ImportSource& source);

// The number-th name for a file: the name itself for 1, else NAME-<number>.EXT ("a/REC1.WAV", 3:
// "a/REC1-3.WAV"; a name without an extension gets the number at its end).
std::string numberedName(const std::string& name, unsigned number);

// Creates the folders of path that are missing (not path itself). FileException (open) naming the
// folder that could not be created.
void createFoldersFor(const std::string& path);

} // namespace korvel

// Where the recorder's volume folder is, and taking it away and back as a remount does.
// While away it waits under a hidden name beside its place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace korvel::sim {

class VolumeMount {
public:
    VolumeMount(std::filesystem::path mediaRoot, uint16_t serial);

    std::string label() const;                // KRVL2_<serial, 5 digits>
    std::filesystem::path path() const;       // where the PC finds the volume
    std::filesystem::path hiddenPath() const; // where it waits while away
    std::filesystem::path current() const;    // where it is now
    bool hidden() const { return hidden_; }

    // Brings back a volume an interrupted remount left hidden and makes sure "records" exists.
    void prepare();
    // Takes the volume away; false (with a note) when it cannot.
    bool hide();
    void show();

private:
    std::filesystem::path mediaRoot_;
    uint16_t serial_;
    bool hidden_ = false;
};

} // namespace korvel::sim

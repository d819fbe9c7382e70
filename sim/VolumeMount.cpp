/*
 * Presents the volume folder under its label and takes it away by renaming it to a hidden dot-name
 * beside it, with hidden_ telling which name holds it now. prepare() runs first; hide() and show()
 * note failures instead of throwing, and leave hidden_ unchanged when the rename fails.
 */
#include "VolumeMount.h"

#include "Diagnostics.h"

#include <cstdio>

namespace fs = std::filesystem;

namespace korvel::sim {

VolumeMount::VolumeMount(fs::path mediaRoot, uint16_t serial)
    : mediaRoot_(std::move(mediaRoot)), serial_(serial) {}

std::string VolumeMount::label() const {
    char text[16];
    // Pads the serial to five digits: 417 gives KRVL2_00417.
    std::snprintf(text, sizeof text, "KRVL2_%05u", static_cast<unsigned>(serial_));
    return text;
}

fs::path VolumeMount::path() const {
    return mediaRoot_ / label();
}

fs::path VolumeMount::hiddenPath() const {
    return mediaRoot_ / ("." + label() + "~");
}

fs::path VolumeMount::current() const {
    return hidden_ ? hiddenPath() : path();
}

// A hidden folder without a visible one is moved back before the records folder is ensured;
// create_directories throws if it fails.
void VolumeMount::prepare() {
    std::error_code ec;
    if (!fs::exists(path(), ec) && fs::is_directory(hiddenPath(), ec)) {
        hidden_ = true; // left behind by an interrupted remount
        show();
    }
    fs::create_directories(path() / "records");
}

bool VolumeMount::hide() {
    if (hidden_)
        return true;
    std::error_code ec;
    fs::rename(path(), hiddenPath(), ec);
    if (ec) {
        note("cannot take the volume away: " + ec.message());
        return false;
    }
    hidden_ = true;
    return true;
}

void VolumeMount::show() {
    if (!hidden_)
        return;
    std::error_code ec;
    fs::rename(hiddenPath(), path(), ec);
    if (ec)
        note("cannot bring the volume back: " + ec.message());
    else
        hidden_ = false;
}

} // namespace korvel::sim

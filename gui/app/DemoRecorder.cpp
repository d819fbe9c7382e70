/*
 * Creates a uniquely named temporary folder and runs a virtual recorder in it, with its link at
 * "recorder" and its volumes under "media". The folder is removed when start-up fails and when the
 * object is destroyed, and the recorder is always stopped before the folder goes.
 */
#include "app/DemoRecorder.h"

#include "VirtualRecorder.h"

#include <cstdlib>
#include <stdexcept>

namespace korvel::gui {

namespace fs = std::filesystem;

DemoRecorder::DemoRecorder() {
    std::string pattern = (fs::temp_directory_path() / "korvel-demo-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place, so afterwards pattern holds the folder's real
    // name.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create the demo folder in " + fs::temp_directory_path().string());
    folder_ = pattern;
    try {
        sim::Options options;
        options.linkPath = folder_ / "recorder";
        options.mediaRoot = folder_ / "media";
        options.demo = true;
        fs::create_directories(options.mediaRoot);
        recorder_ = std::make_unique<sim::VirtualRecorder>(options);
        recorder_->start();
    } catch (...) {
        recorder_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        throw;
    }
}

DemoRecorder::~DemoRecorder() {
    // The recorder is stopped before its folder is deleted beneath it.
    recorder_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::string DemoRecorder::portPath() const {
    return (folder_ / "recorder").string();
}

std::string DemoRecorder::mediaRoot() const {
    return (folder_ / "media").string();
}

} // namespace korvel::gui

// --demo: a virtual recorder with sample recordings, served in this process from a temporary
// folder that is removed again when the program ends.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace korvel::sim {
class VirtualRecorder;
}

namespace korvel::gui {

class DemoRecorder {
public:
    // Creates the folder and starts the recorder; throws std::runtime_error when it cannot.
    DemoRecorder();
    ~DemoRecorder();
    DemoRecorder(const DemoRecorder&) = delete;
    DemoRecorder& operator=(const DemoRecorder&) = delete;

    std::string portPath() const;
    std::string mediaRoot() const;

private:
    std::filesystem::path folder_;
    std::unique_ptr<sim::VirtualRecorder> recorder_;
};

} // namespace korvel::gui

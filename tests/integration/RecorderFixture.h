// A virtual recorder on a real pty in a temporary folder, and a Device that looks only there.
#pragma once

#include "VirtualRecorder.h"
#include "device/Device.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace korvel::test {

inline std::filesystem::path freshTempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

class RecorderFixture : public ::testing::Test {
protected:
    std::filesystem::path folder;
    std::unique_ptr<sim::VirtualRecorder> recorder;

    // Tests may adjust these before startRecorder().
    sim::Options options;

    void SetUp() override {
        folder = freshTempFolder("korvel-it-");
        options.linkPath = folder / "link";
        options.mediaRoot = folder / "media";
        std::filesystem::create_directories(options.mediaRoot);
    }
    void TearDown() override {
        recorder.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    sim::VirtualRecorder& startRecorder() {
        recorder = std::make_unique<sim::VirtualRecorder>(options);
        recorder->start();
        return *recorder;
    }

    // Looks only at the recorder's link and media root, never at the machine's own ports.
    DeviceConfig config(std::vector<std::string> ports = {}) const {
        DeviceConfig c;
        c.roots = {(folder / "no-proc").string(), (folder / "no-sys").string(), (folder / "no-dev").string()};
        c.namedPorts = ports.empty() ? std::vector<std::string>{options.linkPath.string()} : std::move(ports);
        c.mediaRoots = {options.mediaRoot.string()};
        return c;
    }

    std::unique_ptr<Device> openDevice() {
        auto device = std::make_unique<Device>(config());
        if (!device->Open())
            throw std::runtime_error("the virtual recorder was not found");
        return device;
    }
};

} // namespace korvel::test

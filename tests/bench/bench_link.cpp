// Status queries per second against the virtual recorder over a pty, beside a bare pty echo
// that moves the same bytes (a 6-byte request, an 8-byte reply) with nothing else to do.
#include "VirtualRecorder.h"
#include "device/Device.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <pty.h>
#include <thread>
#include <unistd.h>

using namespace korvel;
namespace fs = std::filesystem;

namespace {

// mkdtemp fills in the XXXXXX in place; when it fails, an empty path is returned.
fs::path benchFolder() {
    std::string pattern = (fs::temp_directory_path() / "korvel-bench-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

void BM_StatusQueryAgainstVirtualRecorder(benchmark::State& state) {
    const fs::path folder = benchFolder();
    sim::Options options;
    options.linkPath = folder / "link";
    options.mediaRoot = folder / "media";
    fs::create_directories(options.mediaRoot);
    {
        sim::VirtualRecorder recorder(options);
        recorder.start();
        DeviceConfig config;
        // Every root points at a folder that does not exist, and the link is given in namedPorts.
        config.roots = {"/nonexistent", "/nonexistent", "/nonexistent"};
        config.namedPorts = {options.linkPath.string()};
        Device device(config);
        if (!device.Open()) {
            state.SkipWithError("the virtual recorder was not found");
            return;
        }
        // Each iteration is one full status round trip, so items per second are queries per
        // second.
        for (auto _ : state)
            benchmark::DoNotOptimize(device.ReadStatus());
        state.SetItemsProcessed(state.iterations());
    }
    // Runs after the recorder and device have gone out of scope, so the link and media folder are
    // removed only after they are gone.
    fs::remove_all(folder);
}
BENCHMARK(BM_StatusQueryAgainstVirtualRecorder)->UseRealTime()->MinTime(2.0);

void BM_BarePtyEcho(benchmark::State& state) {
    int master = -1, slave = -1;
    char name[256];
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("openpty failed");
        return;
    }
    // Raw mode on the slave keeps the line discipline from echoing or buffering the bytes.
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    std::atomic<bool> stop{false};
    std::thread echo([&] {
        uint8_t request[6];
        const uint8_t reply[8] = {0x55, 0x8A, 2, 0, 0, 0, 0, 0};
        // Answers every complete 6-byte request with the fixed 8-byte reply. A read that returns 0
        // or an error ends the thread.
        while (!stop) {
            size_t got = 0;
            while (got < sizeof request && !stop) {
                const ssize_t n = ::read(master, request + got, sizeof request - got);
                if (n <= 0)
                    return;
                got += static_cast<size_t>(n);
            }
            if (::write(master, reply, sizeof reply) != sizeof reply)
                return;
        }
    });
    auto port = openPosixSerialPort(name).port;
    if (!port) {
        state.SkipWithError("cannot open the pty slave");
    } else {
        port->setTimeouts(PortTimeouts::uniform(1000));
        const uint8_t request[6] = {0x55, 0x0A, 0, 0, 0, 0};
        uint8_t reply[8];
        // The request and reply sizes match a status query, so the gap to the virtual recorder is
        // the work it does besides moving bytes.
        for (auto _ : state) {
            port->write(request, sizeof request);
            port->read(reply, 6);
            port->read(reply + 6, 2);
        }
        state.SetItemsProcessed(state.iterations());
    }
    // The join must come after both pty ends are closed, or it would wait on a read in the echo
    // thread that never returns.
    stop = true;
    port.reset();
    ::close(slave);
    ::close(master); // ends the echo thread's read
    echo.join();
}
BENCHMARK(BM_BarePtyEcho)->UseRealTime()->MinTime(2.0);

} // namespace

// korvel-sim: serves one virtual Korvel recorder on a pseudo-terminal until SIGINT or SIGTERM.
#include "VirtualRecorder.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

constexpr const char* USAGE =
    "Usage: korvel-sim --link PATH --media-root DIR [options]\n"
    "Serves a virtual Korvel recorder on a pseudo-terminal reachable at the symlink PATH, with its\n"
    "storage volume at DIR/KRVL2_<serial, 5 digits>/.\n"
    "\n"
    "Options:\n"
    "  --link PATH              symlink to the pseudo-terminal (replaced when stale)\n"
    "  --media-root DIR         folder that holds the volume folder\n"
    "  --serial N               serial number, 0-65535 (default 417)\n"
    "  --pin HEX                PIN as typed, hexadecimal digits (default 0: no PIN)\n"
    "  --firmware TEXT          firmware version, 8 characters (default V2.05.01)\n"
    "  --model TEXT             model string, 8 characters (default 001KRVL2)\n"
    "  --status-word N          identity status word, 0-65535; 0x8000 advises a full format (default 0)\n"
    "  --capacity BYTES         storage capacity in bytes (default 4294967296)\n"
    "  --full-format-seconds S  how long a full format keeps the recorder away (default 5)\n"
    "  --demo                   put sample recordings into \"records\"\n"
    "  --watermarks on|off      the watermark setting as the recorder starts; the demo recordings carry\n"
    "                           watermarks (one of them spliced) when it is on (default: on with --demo)\n"
    "  --fault SPEC             misbehave on purpose; may be repeated:\n"
    "                             silent:OP  length:OP:DELTA  nobit:OP  shortheader:OP  data:OP:N\n"
    "                             status:VALUE  busy:N  hangup:N  stall  block:SEQ\n"
    "                           (OP in hex like 0x0A or decimal; append :once to opcode and block faults)\n"
    "  --help                   show this text\n";

// Marks the errors that main reports with a hint and exit status 2, as distinct from failures to
// start the recorder.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Accepts the text only when all of it is one unsigned number no larger than max. Base 0 lets a 0x
// prefix mean hex and a leading 0 mean octal. Anything else becomes a UsageError naming the
// option, including a value too large for stoull itself.
unsigned long long parseUnsigned(const std::string& option, const std::string& text, int base,
                                 unsigned long long max) {
    size_t used = 0;
    unsigned long long value = 0;
    try {
        // Signs are refused up front, because stoull would accept "-1" and wrap it to the largest
        // value.
        if (text.empty() || text[0] == '-' || text[0] == '+')
            throw std::invalid_argument(text);
        value = std::stoull(text, &used, base);
    } catch (const std::exception&) {
        used = 0;
    }
    // used == 0 covers a failed conversion. used short of the text size covers trailing
    // characters, as in "12x".
    if (used == 0 || used != text.size() || value > max)
        throw UsageError(option + ": \"" + text + "\" is not a number in 0-" + std::to_string(max));
    return value;
}

// Options are read left to right, so a repeated option keeps its last value, except --fault, which
// adds to a list. --help only sets the flag, so later options are still checked and can still
// fail.
korvel::sim::Options parseOptions(int argc, char** argv, bool& help) {
    korvel::sim::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool hasValue = false;
        // "--serial=5" is split into name and value so both spellings reach the same branches. The
        // value starts after the first '=', so it may itself contain '='.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg.resize(eq);
            hasValue = true;
        }
        // Takes the value from the '=' form, or else consumes the next argument and advances i so
        // it is not read again as an option.
        auto next = [&]() -> std::string {
            if (hasValue)
                return value;
            if (i + 1 >= argc)
                throw UsageError(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--link") {
            options.linkPath = next();
        } else if (arg == "--media-root") {
            options.mediaRoot = next();
        } else if (arg == "--serial") {
            options.serial = static_cast<uint16_t>(parseUnsigned(arg, next(), 0, 0xFFFF));
        } else if (arg == "--pin") {
            const std::string text = next();
            // The length is checked first so that a PIN longer than 8 digits gets its own message.
            // An empty PIN means 0 without reaching parseUnsigned, which would reject it.
            if (text.size() > 8)
                throw UsageError("--pin: at most 8 hexadecimal digits");
            options.pin = text.empty() ? 0 : static_cast<uint32_t>(parseUnsigned(arg, text, 16, 0xFFFFFFFF));
        } else if (arg == "--firmware") {
            options.firmware = next();
        } else if (arg == "--model") {
            options.model = next();
        } else if (arg == "--status-word") {
            options.statusWord = static_cast<uint16_t>(parseUnsigned(arg, next(), 0, 0xFFFF));
        } else if (arg == "--capacity") {
            // ~0ull admits any value stoull can hold; larger ones fail inside stoull.
            options.capacity = parseUnsigned(arg, next(), 0, ~0ull);
        } else if (arg == "--full-format-seconds") {
            const std::string text = next();
            size_t used = 0;
            double seconds = -1;
            try {
                seconds = std::stod(text, &used);
            } catch (const std::exception&) {
            }
            // The range test is negated so that NaN, which fails every comparison, is rejected.
            // Empty or unparsable text leaves seconds at -1 and fails as well.
            if (used != text.size() || !(seconds >= 0 && seconds <= 3600))
                throw UsageError(arg + ": \"" + text + "\" is not a number of seconds in 0-3600");
            options.fullFormatSeconds = seconds;
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--watermarks") {
            const std::string text = next();
            if (text != "on" && text != "off")
                throw UsageError(arg + ": \"" + text + "\" is neither on nor off");
            options.watermarking = text == "on";
        } else if (arg == "--fault") {
            try {
                options.faults.push_back(korvel::sim::Fault::parse(next()));
            } catch (const std::invalid_argument& e) {
                throw UsageError(e.what());
            }
        } else {
            throw UsageError("unknown option \"" + arg + "\"");
        }
    }
    // The two paths are required only when help was not asked for, so --help alone prints the
    // text.
    if (!help && options.linkPath.empty())
        throw UsageError("--link is required");
    if (!help && options.mediaRoot.empty())
        throw UsageError("--media-root is required");
    return options;
}

} // namespace

// Exits with 2 on a usage error, 0 after printing help or after a signal, and 1 when the recorder
// cannot start.
int main(int argc, char** argv) {
    bool help = false;
    korvel::sim::Options options;
    try {
        options = parseOptions(argc, argv, help);
    } catch (const UsageError& e) {
        std::cerr << "korvel-sim: " << e.what() << "\nTry 'korvel-sim --help'.\n";
        return 2;
    }
    if (help) {
        std::cout << USAGE;
        return 0;
    }

    // The serving thread inherits this mask, so the signals reach sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // The mask is set before the recorder starts any thread. Otherwise a signal could land on a
    // thread that does not block it and end the process through the default action.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    korvel::sim::VirtualRecorder recorder(options);
    try {
        recorder.start();
    } catch (const std::exception& e) {
        std::cerr << "korvel-sim: cannot start: " << e.what() << '\n';
        return 1;
    }
    std::cout << "korvel-sim ready: link " << recorder.linkPath().string() << " volume "
              << recorder.volumeRoot().string() << std::endl;

    int received = 0;
    // Waits here until SIGINT or SIGTERM arrives, then stops the recorder before returning.
    sigwait(&signals, &received);
    recorder.stop();
    return 0;
}

#include "app/TemporaryFiles.h"

#include <atomic>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace korvel {

namespace {

// A slot goes Free -> Filling -> Registered, and back to Free when its owner forgets it, or to
// Removing when a signal handler takes it: that slot is never handed out again (the program ends).
enum SlotState : int { Free, Filling, Registered, Removing };

// The program keeps a few temporaries at a time (an unrolled file and its signature, a signature,
// an export); room for many more costs only memory that is never touched.
constexpr int SLOT_COUNT = 64;

struct Slot {
    std::atomic<int> state{Free};
    char path[PATH_MAX];
};

Slot slots[SLOT_COUNT];

static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs a lock-free flag");

} // namespace

TemporaryRegistration::TemporaryRegistration(const std::string& path) {
    if (path.empty() || path.size() >= PATH_MAX)
        return;
    for (int i = 0; i < SLOT_COUNT; ++i) {
        int expected = Free;
        if (!slots[i].state.compare_exchange_strong(expected, Filling))
            continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].state.store(Registered);
        slot_ = i;
        return;
    }
}

TemporaryRegistration::~TemporaryRegistration() {
    if (slot_ < 0)
        return;
    // A handler that took the slot meanwhile is removing the file and ending the program.
    int expected = Registered;
    slots[slot_].state.compare_exchange_strong(expected, Free);
}

void removeRegisteredTemporaries() noexcept {
    for (Slot& slot : slots) {
        int expected = Registered;
        if (slot.state.compare_exchange_strong(expected, Removing))
            unlink(slot.path);
    }
}

void exitForSignal(int signal) noexcept {
    removeRegisteredTemporaries();
    _exit(128 + signal);
}

} // namespace korvel

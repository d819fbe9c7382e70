// A watcher of busy waits for tests: keeps what the wait told it and stops the wait on request.
#pragma once

#include "app/BusyWait.h"
#include "app/Errors.h"

#include <vector>

namespace korvel::test {

struct BusyWatcherSpy final : BusyWaitWatcher {
    std::vector<bool> told; // every recorderBusy call, in order
    int cancelAtCheck = 0;  // the check (counted from 1) that stops the wait; 0: none does
    mutable int checks = 0;

    void recorderBusy(bool busy) override { told.push_back(busy); }
    void checkCancelled() const override {
        if (++checks == cancelAtCheck)
            throw CancelException{};
    }
};

} // namespace korvel::test

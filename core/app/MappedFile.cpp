#include "app/MappedFile.h"

#include <csetjmp>
#include <csignal>
#include <mutex>
#include <sys/mman.h>

namespace korvel {

namespace {

// Where the guarded body of this thread resumes after a bus error, while it runs.
thread_local sigjmp_buf* guardedResume = nullptr;
thread_local const void* faultAddress = nullptr;
struct sigaction previousBusAction {};

void onBusError(int signal, siginfo_t* info, void* context) {
    if (sigjmp_buf* resume = guardedResume) {
        guardedResume = nullptr;
        faultAddress = info->si_addr;
        siglongjmp(*resume, 1);
    }
    // Not ours: whoever handled it before (a sanitizer), else the default end of the program.
    if ((previousBusAction.sa_flags & SA_SIGINFO) != 0 && previousBusAction.sa_sigaction != nullptr) {
        previousBusAction.sa_sigaction(signal, info, context);
        return;
    }
    if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
        previousBusAction.sa_handler(signal);
        return;
    }
    ::signal(SIGBUS, SIG_DFL); // the faulting access runs again and ends the program
}

void installBusHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &previousBusAction);
    });
}

} // namespace

MappedFile::MappedFile(const FileHandle& file, uint64_t size) : size_(size), path_(file.path()) {
    if (size == 0)
        return;
    void* data = mmap(nullptr, static_cast<size_t>(size), PROT_READ, MAP_SHARED, file.fd(), 0);
    if (data == MAP_FAILED)
        return;
    madvise(data, static_cast<size_t>(size), MADV_SEQUENTIAL);
    data_ = data;
}

MappedFile::~MappedFile() {
    if (data_ != nullptr)
        munmap(data_, static_cast<size_t>(size_));
}

bool MappedFile::contains(const void* address) const {
    const auto* at = static_cast<const uint8_t*>(address);
    return data_ != nullptr && at >= data() && at < data() + size_;
}

const void* readGuarded(void (*body)(void* context), void* context) {
    installBusHandler();
    sigjmp_buf resume;
    if (sigsetjmp(resume, 1) != 0)
        return faultAddress; // the handler has cleared guardedResume
    guardedResume = &resume;
    body(context);
    guardedResume = nullptr;
    return nullptr;
}

} // namespace korvel

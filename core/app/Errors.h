// The program's failures. Self-describing errors carry their text; marker types
// (Device::DeviceIOError and friends) carry nothing but their type.
#pragma once

#include <cstdint>
#include <string>

namespace korvel {

class Exception {
public:
    explicit Exception(std::string text = {}) : text_(std::move(text)) {}
    virtual ~Exception() = default;
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;

    // The message as the user sees it; the system errors compose it anew on every call.
    virtual const std::string& message() const { return text_; }

protected:
    mutable std::string text_;
};

// Builds an Exception from a printf-style format.
Exception formatException(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

class SystemException : public Exception {
public:
    // Takes the code from errno: construct right after the failing call.
    SystemException();
    explicit SystemException(uint32_t code) : code_(code) {}

    uint32_t code() const { return code_; }
    const std::string& message() const override;

protected:
    // Headline, then (for a non-zero code) "\nError code <n>" and ": <description>" when one is known.
    const std::string& errorText(const std::string& headline) const;
    // The system's description of the code; empty when it has none.
    virtual std::string describe(uint32_t code) const;

private:
    uint32_t code_;
};

class CryptException : public SystemException {
public:
    // Takes the code from the thread's OpenSSL error queue (and empties it).
    CryptException();
    explicit CryptException(uint32_t code) : SystemException(code) {}
    const std::string& message() const override;

protected:
    std::string describe(uint32_t code) const override;
};

class FileException : public SystemException {
public:
    enum Operation { Open = 0, Read = 1, Write = 2 };
    // Takes the code from errno: construct right after the failing call.
    FileException(int operation, std::string path);
    FileException(int operation, std::string path, uint32_t code);
    // A failure the system gives no code for: the reason stands where the code would.
    FileException(int operation, std::string path, std::string reason);

    const std::string& path() const { return path_; }
    int operation() const { return operation_; }
    const std::string& message() const override;

private:
    std::string path_;
    int operation_;
    std::string reason_;
};

// Raised by a background job when it notices that the user cancelled it.
struct CancelException {};

// Thrown by a background job that has already told the user why it stops; the job frame swallows it.
inline constexpr int SILENT_ABORT = 0;

} // namespace korvel

/*
 * Builds the texts users see for the program's failures. Each message() writes a localized
 * headline, and errorText appends the code and whatever the virtual describe finds for it, so
 * CryptException only swaps the lookup for OpenSSL's. The text is kept in the mutable text_ and
 * the returned reference points at it, so the next message() call on the same object overwrites
 * what an earlier caller holds.
 */
#include "app/Errors.h"

#include "app/Format.h"
#include "app/LocalText.h"

#include <cerrno>
#include <cstring>
#include <openssl/err.h>

namespace korvel {

Exception formatException(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    Exception e(vlocalFormat(fmt, args));
    va_end(args);
    return e;
}

SystemException::SystemException() : code_(static_cast<uint32_t>(errno)) {}

const std::string& SystemException::message() const {
    return errorText(localText("System error"));
}

const std::string& SystemException::errorText(const std::string& headline) const {
    text_ = headline;
    if (code_ == 0)
        return text_;
    if (!text_.empty())
        text_ += '\n';
    text_ += localText("Error code");
    // Codes up to 0xFFFF print in decimal and larger ones in hex: code 2 gives " 2", code 0x10000
    // gives " 0x10000".
    text_ += code_ > 0xFFFF ? format(" 0x%X", code_) : format(" %u", code_);
    const std::string description = describe(code_);
    if (!description.empty()) {
        text_ += ": ";
        text_ += description;
    }
    return text_;
}

std::string SystemException::describe(uint32_t code) const {
    // A code above INT32_MAX cannot be passed to strerror_r as an int, so it gets no description.
    if (code > static_cast<uint32_t>(INT32_MAX))
        return {};
    char buffer[512];
    const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    // glibc answers "Unknown error N" for codes it has no description for.
    if (text == nullptr || std::strncmp(text, "Unknown error", 13) == 0)
        return {};
    return text;
}

CryptException::CryptException() : SystemException(static_cast<uint32_t>(ERR_get_error())) {
    // Only the first queued error is kept; clearing drops the rest so that a later CryptException
    // does not pick up stale entries.
    ERR_clear_error();
}

const std::string& CryptException::message() const {
    return errorText(localText("Error at function reference of cryptographic service provider"));
}

std::string CryptException::describe(uint32_t code) const {
    char buffer[512];
    ERR_error_string_n(code, buffer, sizeof buffer);
    // OpenSSL names codes it does not know "reason(N)" or leaves the reason unset.
    const std::string text = buffer;
    if (text.find("reason(") != std::string::npos)
        return {};
    return text;
}

FileException::FileException(int operation, std::string path)
    : SystemException(), path_(std::move(path)), operation_(operation) {}

FileException::FileException(int operation, std::string path, uint32_t code)
    : SystemException(code), path_(std::move(path)), operation_(operation) {}

FileException::FileException(int operation, std::string path, std::string reason)
    : SystemException(0), path_(std::move(path)), operation_(operation), reason_(std::move(reason)) {}

const std::string& FileException::message() const {
    const char* headline = operation_ == Open   ? "Error at open (create) file %s"
                           : operation_ == Read ? "Error at read file %s"
                                                : "Error at write file %s";
    // A reason replaces the whole code part, since this constructor gives the SystemException code
    // 0.
    if (!reason_.empty()) {
        text_ = localFormat(headline, path_.c_str()) + "\n" + localText(reason_);
        return text_;
    }
    return errorText(localFormat(headline, path_.c_str()));
}

} // namespace korvel

// The general commands: PIN, status, memory state, battery, file deletion, disconnect notice.
#include "device/Device.h"

#include "app/Bytes.h"
#include "app/Errors.h"
#include "app/HexDigit.h"
#include "platform/CodePage.h"

#include <cctype>

namespace korvel {

namespace {
constexpr uint8_t OP_PIN_CHECK = 0x01;
constexpr uint8_t OP_PIN_READ = 0x02;
constexpr uint8_t OP_PIN_SET = 0x03;
constexpr uint8_t OP_STATUS = 0x0A;
constexpr uint8_t OP_DELETE_FILE = 0x4C;
constexpr uint8_t OP_BATTERY = 0x4D;
constexpr uint8_t OP_MEMORY_STATE = 0x67;
constexpr uint8_t OP_DISCONNECT = 0x68;

} // namespace

// "  0x1A" skips the spaces and the prefix and gives 26; "12zz" stops at 'z' and gives 0x12.
uint32_t parsePinText(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    // A '-' negates in unsigned 32-bit arithmetic, so "-1" gives 0xFFFFFFFF.
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // An optional "0x" prefix, as strtoul reads it.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    uint64_t value = 0;
    bool overflow = false;
    // Once past 32 bits the value is pinned at 0xFFFFFFFF, so later digits cannot overflow the
    // 64-bit accumulator. Any overflow returns 0xFFFFFFFF, even after a '-'.
    for (; i < text.size() && hexDigitValue(text[i]) >= 0; ++i) {
        value = value * 16 + static_cast<uint64_t>(hexDigitValue(text[i]));
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;
        }
    }
    if (overflow)
        return 0xFFFFFFFFu;
    const auto result = static_cast<uint32_t>(value);
    return negative ? 0u - result : result;
}

std::vector<uint8_t> deletePayload(const std::string& relativePath) {
    std::string ansi = toAnsi(relativePath);
    for (char& c : ansi)
        if (c == '\\')
            c = '/';
    std::vector<uint8_t> payload(ansi.begin(), ansi.end());
    payload.push_back(0);
    return payload;
}

// Round-trips the bytes that would be sent, less their terminating zero. A '\' comes back as '/',
// and a character missing from the code page comes back as '?', so either one makes the comparison
// fail and throws.
void checkRecorderName(const std::string& relativePath) {
    const auto payload = deletePayload(relativePath);
    const std::string_view sent(reinterpret_cast<const char*>(payload.data()), payload.size() - 1);
    if (fromAnsi(sent) != relativePath)
        throw formatException(NAME_NOT_FOR_RECORDER, relativePath.c_str());
}

// result starts non-zero, so only a reply byte of 0 accepts the PIN.
bool Device::CheckPin(const std::string& pinText) {
    uint8_t request[4];
    putLe32(request, parsePinText(pinText));
    uint8_t result = 0xFF;
    Exchange(OP_PIN_CHECK, request, sizeof request, &result, 1);
    return result == 0;
}

// The current PIN is read from the recorder and compared here; on a mismatch nothing is written
// and false is returned.
bool Device::ChangePin(const std::string& currentText, const std::string& newText) {
    uint8_t current[4];
    Query(OP_PIN_READ, current, sizeof current);
    if (parsePinText(currentText) != getLe32(current))
        return false;
    uint8_t request[4];
    putLe32(request, parsePinText(newText));
    Command(OP_PIN_SET, request, sizeof request);
    return true;
}

// Capacity is the little-endian 64-bit value at offset 0 and free is at offset 8. Used is derived:
// capacity 1000 and free 1200 give used 0.
void Device::ReadMemoryState() {
    uint8_t reply[16];
    Query(OP_MEMORY_STATE, reply, sizeof reply);
    memory_.capacity = getLe64(reply);
    memory_.free = getLe64(reply + 8);
    // A recorder that reports more free than total bytes has nothing used, not a wrapped-around count.
    memory_.used = memory_.capacity > memory_.free ? memory_.capacity - memory_.free : 0;
}

// Bytes 0-1 hold the charge word; any non-zero byte 2 means charging.
BatteryState Device::ReadBattery() {
    uint8_t reply[3];
    Query(OP_BATTERY, reply, sizeof reply);
    return {getLe16(reply), reply[2] != 0};
}

// Only the first of the two reply bytes is returned.
uint8_t Device::ReadStatus() {
    uint8_t reply[2];
    Query(OP_STATUS, reply, sizeof reply);
    return reply[0];
}

// The check comes before the payload is built, so a refused name throws with nothing sent on the
// link.
void Device::DeleteFile(const std::string& relativePath) {
    checkRecorderName(relativePath);
    const auto payload = deletePayload(relativePath);
    Command(OP_DELETE_FILE, payload.data(), static_cast<uint32_t>(payload.size()));
}

// Only a header of length 0 is sent. Every exception is swallowed, so a broken link does not stop
// the caller.
void Device::SendDisconnectNotice() {
    try {
        SendHeader(OP_DISCONNECT, 0);
    } catch (...) {
        // The recorder may already be gone; the notice is a courtesy.
    }
}

} // namespace korvel

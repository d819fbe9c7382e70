/*
 * Parses a fault description made of colon-separated parts, such as "length:0x12:-4:once", into a
 * Fault, and throws std::invalid_argument with the text and a reason on any bad input. A trailing
 * "once" is stripped first. The first part then picks a row from a table that says whether an
 * opcode and a value follow, whether "once" is allowed, and the usage text. The part count is
 * checked against that row before any number is read, and each number gets a range check that
 * depends on the kind.
 */
#include "VirtualRecorder.h"

#include <stdexcept>

namespace korvel::sim {

namespace {

[[noreturn]] void fail(const std::string& faultText, const std::string& why) {
    throw std::invalid_argument("bad fault \"" + faultText + "\": " + why);
}

// A whole number, hexadecimal with 0x or decimal, optionally signed.
bool parseNumber(const std::string& text, long& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    // The prefix counts only when a digit follows it. "0x" alone is read as decimal and fails at
    // the 'x'.
    if (text.size() - i > 2 && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // A text with no digits, such as "" or "-", is rejected.
    if (i >= text.size())
        return false;
    long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // The accumulated value is bounded before each multiply, so an overlong digit string is
        // rejected instead of growing further. Every range checked later lies far below this
        // bound.
        if (value > (1L << 40))
            return false;
        value = value * base + digit;
    }
    out = negative ? -value : value;
    return true;
}

long number(const std::string& faultText, const std::string& text, const char* what, long min, long max) {
    long value = 0;
    if (!parseNumber(text, value))
        fail(faultText,
             std::string(what) + " \"" + text + "\" is not a number (decimal, or hexadecimal with 0x)");
    if (value < min || value > max)
        fail(faultText, std::string(what) + " " + text + " is out of range " + std::to_string(min) + ".." +
                            std::to_string(max));
    return value;
}

} // namespace

Fault Fault::parse(const std::string& faultText) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = faultText.find(':', start);
        parts.push_back(
            faultText.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }

    Fault fault;
    // "once" is stripped only when other parts exist, so the text "once" on its own fails as an
    // unknown kind.
    if (parts.size() > 1 && parts.back() == "once") {
        fault.once = true;
        parts.pop_back();
    }
    const std::string& kind = parts[0];
    struct Shape {
        const char* name;
        Kind kind;
        bool opcode; // OP comes first
        bool value;  // a number follows
        bool onceOk; // ":once" makes sense
        const char* usage;
    };
    static const Shape SHAPES[] = {
        {"silent", Kind::Silent, true, false, true, "silent:OP"},
        {"length", Kind::Length, true, true, true, "length:OP:DELTA"},
        {"nobit", Kind::NoReplyBit, true, false, true, "nobit:OP"},
        {"shortheader", Kind::ShortHeader, true, false, true, "shortheader:OP"},
        {"data", Kind::Data, true, true, true, "data:OP:N"},
        {"status", Kind::Status, false, true, false, "status:VALUE"},
        {"busy", Kind::Busy, false, true, false, "busy:N"},
        {"hangup", Kind::HangUp, false, true, false, "hangup:N"},
        {"stall", Kind::Stall, false, false, false, "stall"},
        {"block", Kind::BlockFail, false, true, true, "block:SEQ"},
    };
    const Shape* shape = nullptr;
    for (const Shape& s : SHAPES)
        if (kind == s.name)
            shape = &s;
    if (!shape)
        fail(faultText,
             "unknown kind \"" + kind +
                 "\" (expected silent, length, nobit, shortheader, data, status, busy, hangup, stall "
                 "or block)");

    // For example, "data:5:10" needs 1 + 1 + 1 = 3 parts, while "stall" needs exactly 1.
    const size_t expected = 1 + (shape->opcode ? 1 : 0) + (shape->value ? 1 : 0);
    if (parts.size() != expected)
        fail(faultText, std::string("expected ") + shape->usage + (shape->onceOk ? "[:once]" : ""));
    if (fault.once && !shape->onceOk)
        fail(faultText, std::string("\"once\" does not apply to ") + shape->name);

    fault.kind = shape->kind;
    size_t next = 1;
    if (shape->opcode)
        fault.opcode = static_cast<int>(number(faultText, parts[next++], "opcode", 0, 0x7F));
    if (shape->value) {
        const std::string& text = parts[next];
        // Kinds whose row has no value never reach this switch. The default case only covers the
        // table's value kinds that have no extra range here.
        switch (fault.kind) {
        case Kind::Length:
            fault.value = number(faultText, text, "delta", -65536, 65536);
            // A zero delta would leave the reply unchanged, so it is refused.
            if (fault.value == 0)
                fail(faultText, "delta must not be 0");
            break;
        case Kind::Data:
            fault.value = number(faultText, text, "data size", 0, 65536);
            break;
        case Kind::Status:
            fault.value = number(faultText, text, "status value", 0, 255);
            break;
        case Kind::Busy:
        case Kind::HangUp:
            fault.value = number(faultText, text, "count", 1, 1000000);
            break;
        case Kind::BlockFail:
            // The block sequence number stops at 0xFFFE, because 0xFFFF serves as the end marker.
            fault.value = number(faultText, text, "block sequence number", 0, 0xFFFE);
            break;
        default:
            break;
        }
    }
    return fault;
}

} // namespace korvel::sim

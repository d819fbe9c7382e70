// The opcodes the recorder knows, with the shape and sizes of their requests and replies.
#pragma once

#include <cstdint>

namespace korvel::sim {

constexpr uint8_t FRAME_MARK = 0x55; // first byte of every request and reply header
constexpr uint8_t REPLY_BIT = 0x80;  // set in the opcode byte of a reply

namespace op {
constexpr uint8_t IDENTITY = 0x00, PIN_CHECK = 0x01, PIN_READ = 0x02, PIN_SET = 0x03, CLOCK_READ = 0x06,
                  CLOCK_SET = 0x07, TIMER_READ = 0x08, TIMER_WRITE = 0x09, STATUS = 0x0A,
                  FIRMWARE_BLOCK = 0x0C, PROFILE_SAVE = 0x40, PROFILE_LOAD = 0x41, LEVEL = 0x4A,
                  FORMAT = 0x4B, DELETE = 0x4C, BATTERY = 0x4D, LEVELS = 0x50, MANAGER_BLOCK = 0x51,
                  CLOCK_SERVICE = 0x59, LOG_LENGTH = 0x5A, LOG_PAGE = 0x5B, REMOUNT = 0x66, MEMORY = 0x67,
                  DISCONNECT = 0x68;
} // namespace op

enum class Shape { Query, Command, Exchange, HeaderReply, HeaderOnly };

struct OpcodeInfo {
    uint8_t opcode;
    Shape shape;
    int request; // payload bytes; -1: a zero-terminated text
    uint32_t reply;
};

// nullptr for an opcode the recorder does not know.
const OpcodeInfo* findOpcode(uint8_t opcode);

} // namespace korvel::sim

/*
 * Holds the fixed table of opcodes the simulated recorder accepts and looks rows up by opcode
 * byte. Each row pairs an opcode with its Shape, its request payload size and its reply size.
 * findOpcode is the only way the table leaves this file.
 */
#include "Catalogue.h"

namespace korvel::sim {

namespace {

// Rows need not be sorted, because the lookup scans them all; if an opcode appeared twice, the
// first row would win. The only request size of -1 is on op::DELETE (0x4C), whose request is a
// zero-terminated text instead of a fixed length.
constexpr OpcodeInfo CATALOGUE[] = {
    {0x00, Shape::Query, 0, 20},      {0x01, Shape::Exchange, 4, 1}, {0x02, Shape::Query, 0, 4},
    {0x03, Shape::Command, 4, 0},     {0x06, Shape::Query, 0, 4},    {0x07, Shape::Command, 4, 0},
    {0x08, Shape::Exchange, 1, 16},   {0x09, Shape::Command, 16, 0}, {0x0A, Shape::Query, 0, 2},
    {0x0C, Shape::Command, 260, 0},   {0x0E, Shape::Query, 0, 4},    {0x0F, Shape::Command, 4, 0},
    {0x10, Shape::Query, 0, 2},       {0x11, Shape::Command, 2, 0},  {0x12, Shape::Query, 0, 2},
    {0x13, Shape::Command, 2, 0},     {0x14, Shape::Query, 0, 4},    {0x15, Shape::Command, 4, 0},
    {0x40, Shape::Command, 1, 0},     {0x41, Shape::Command, 1, 0},  {0x42, Shape::Query, 0, 1},
    {0x43, Shape::Command, 1, 0},     {0x44, Shape::Query, 0, 3},    {0x45, Shape::Command, 3, 0},
    {0x46, Shape::Query, 0, 2},       {0x47, Shape::Command, 2, 0},  {0x48, Shape::Query, 0, 4},
    {0x49, Shape::Command, 4, 0},     {0x4A, Shape::Query, 0, 2},    {0x4B, Shape::Command, 1, 0},
    {0x4C, Shape::Command, -1, 0},    {0x4D, Shape::Query, 0, 3},    {0x4E, Shape::Query, 0, 1},
    {0x4F, Shape::Command, 1, 0},     {0x50, Shape::Query, 0, 4},    {0x51, Shape::Command, 260, 0},
    {0x52, Shape::Query, 0, 1},       {0x53, Shape::Command, 1, 0},  {0x54, Shape::Query, 0, 1},
    {0x55, Shape::Command, 1, 0},     {0x59, Shape::Command, 8, 0},  {0x5A, Shape::Query, 0, 4},
    {0x5B, Shape::Exchange, 4, 256},  {0x5D, Shape::Command, 1, 0},  {0x5E, Shape::Query, 0, 1},
    {0x66, Shape::HeaderReply, 0, 0}, {0x67, Shape::Query, 0, 16},   {0x68, Shape::HeaderOnly, 0, 0},
};

} // namespace

// Linear scan over the constexpr array. The returned pointer refers to static storage and stays
// valid for the whole run, so callers may keep it.
const OpcodeInfo* findOpcode(uint8_t opcode) {
    for (const OpcodeInfo& info : CATALOGUE)
        if (info.opcode == opcode)
            return &info;
    return nullptr;
}

} // namespace korvel::sim

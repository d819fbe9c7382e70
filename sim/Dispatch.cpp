/*
 * Turns one decoded request into the recorder's reply data. The opcode's catalogue entry decides
 * whether the request is answered at all and how big its payload must be. A switch then hands
 * fixed-purpose opcodes to the state, maintenance and volume helpers, and every other opcode falls
 * through to the settings table. Effects the caller must carry out, such as a remount, a full
 * format or a finished Manager image, are written into outcome rather than into the returned
 * bytes.
 */
#include "Dispatch.h"

#include "Catalogue.h"
#include "Diagnostics.h"
#include "Maintenance.h"
#include "Volume.h"

#include <string>

namespace korvel::sim {

std::optional<Bytes> respond(const Request& r, RecorderState& state, const Options& options,
                             const VolumeMount& volume, Outcome& outcome) {
    // An opcode missing from the catalogue gets no reply at all, not an empty one.
    const OpcodeInfo* info = findOpcode(r.opcode);
    if (!info) {
        note("opcode " + hex2(r.opcode) + " is unknown; no answer");
        return std::nullopt;
    }
    if (info->shape == Shape::HeaderOnly)
        return std::nullopt; // the disconnect notice is not answered
    // A negative request size marks a variable-length payload that only has to be non-empty.
    // Otherwise the size must match exactly: with request 4, a 3-byte payload is rejected.
    const bool sized =
        info->request < 0 ? !r.payload.empty() : r.payload.size() == static_cast<size_t>(info->request);
    if (!sized) {
        note("request " + hex2(r.opcode) + " with " + std::to_string(r.payload.size()) +
             " payload bytes is ignored");
        // A mis-sized request still gets a reply: the catalogue's reply length, filled with zeros.
        // Because of this check, the handlers below can read p at fixed offsets without checking
        // bounds.
        return Bytes(info->reply, 0);
    }
    const uint8_t* p = r.payload.data();
    Bytes out;
    switch (r.opcode) {
    case op::IDENTITY:
        return state.identity(options);
    case op::PIN_CHECK:
        return Bytes{static_cast<uint8_t>(getU32(p) == state.pin ? 0 : 1)};
    case op::PIN_READ:
        putU32(out, state.pin);
        return out;
    case op::PIN_SET:
        state.setPin(getU32(p));
        return out;
    case op::CLOCK_READ:
        putU32(out, state.clockNow());
        return out;
    case op::CLOCK_SET:
        state.setClock(getU32(p), 0);
        return out;
    case op::CLOCK_SERVICE:
        // The service form carries the id in bytes 0..3 and the new time in bytes 4..7. The plain
        // set above passes id 0.
        state.setClock(getU32(p + 4), getU32(p));
        return out;
    case op::TIMER_READ:
        return state.readTimer(p[0]);
    case op::TIMER_WRITE:
        state.writeTimer(r.payload);
        return out;
    case op::STATUS:
        return state.status();
    case op::FIRMWARE_BLOCK:
    case op::MANAGER_BLOCK:
        // Both block opcodes share one handler, which picks the upload slot by opcode. Only the
        // Manager end marker yields a value, so this stays empty for every other block.
        outcome.managerImage = takeUploadBlock(state, r);
        return out;
    case op::PROFILE_SAVE:
        state.saveProfile(p[0]);
        return out;
    case op::PROFILE_LOAD:
        state.loadProfile(p[0]);
        return out;
    case op::LEVEL:
        putU16(out, state.inputLevel(0));
        return out;
    case op::LEVELS:
        putU16(out, state.inputLevel(0));
        putU16(out, state.inputLevel(1));
        return out;
    case op::FORMAT:
        // Kind 1 reports true here, so the caller carries out the full format.
        outcome.fullFormat = formatVolume(state, volume.current(), p[0]);
        return out;
    case op::DELETE:
        deleteFromVolume(state, volume.current(), r.payload);
        return out;
    case op::BATTERY:
        putU16(out, state.batteryLevel);
        out.push_back(state.charging ? 1 : 0);
        return out;
    case op::LOG_LENGTH:
        putU32(out, static_cast<uint32_t>(state.log.bytes().size()));
        return out;
    case op::LOG_PAGE:
        return state.log.page(getU32(p));
    case op::REMOUNT:
        outcome.remount = true;
        return out;
    case op::MEMORY: {
        const uint64_t used = usedBytes(volume.current());
        putU64(out, options.capacity);
        // The free space is clamped at zero when the volume already holds more than the configured
        // capacity.
        putU64(out, options.capacity > used ? options.capacity - used : 0);
        return out;
    }
    default:
        break;
    }
    // Any other catalogued opcode may be a setting read or write. If it is not a setting either,
    // the reply is zeros of the catalogue length.
    if (std::optional<Bytes> answer = state.accessSetting(r.opcode, r.payload))
        return answer;
    return Bytes(info->reply, 0);
}

} // namespace korvel::sim

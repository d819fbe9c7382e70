// The event log on hostile bytes: splitting, names, icons, dates, every detail text, the export line
// and the filter's list parser must end without a crash or a hang.
#include "analysis/DeviceLog.h"
#include "app/Errors.h"

#include <string>

using namespace korvel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const DeviceLog log = DeviceLog::FromBytes(std::vector<uint8_t>(data, data + size));
    EventFilter filter;
    if (size > 0)
        filter.setRow(data[0] % EVENT_FILTER_ROWS, false);
    size_t shown = 0;
    for (const EventRow& row : eventRows(log.shown(filter))) {
        const std::string line = exportLine(row);
        if (line.size() > 511 || line.size() < 5)
            __builtin_trap();
        ++shown;
    }
    if (shown > log.recordCount())
        __builtin_trap();
    try {
        EventFilter::only(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
    }
    return 0;
}

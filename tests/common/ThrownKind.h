// Which link exception a call throws, so tests can tell a short read from other link failures.
#pragma once

#include "device/Device.h"

namespace korvel::test {

enum class Thrown { Nothing, IOError, ReadError };

template <typename F> Thrown whatThrows(F&& f) {
    try {
        f();
    } catch (const Device::DeviceReadError&) {
        return Thrown::ReadError;
    } catch (const Device::DeviceIOError&) {
        return Thrown::IOError;
    }
    return Thrown::Nothing;
}

} // namespace korvel::test

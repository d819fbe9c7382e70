// Texts the program shows that several places share.
#pragma once

namespace korvel {

inline constexpr char DEVICE_IO_ERROR[] = "Device I/O error";
inline constexpr char NO_RECORDER_FOUND[] = "No recorder found";

} // namespace korvel

// Texts the program shows that several places share.
#pragma once

namespace korvel {

inline constexpr char DEVICE_IO_ERROR[] = "Device I/O error";
inline constexpr char NO_RECORDER_FOUND[] = "No recorder found";
// When the only ports that could be the recorder's are held by another program (format: the port).
inline constexpr char PORT_IN_USE[] = "The recorder's port %s is in use by another program";
// While a job or a wait has heard the recorder answer busy for a few seconds.
inline constexpr char RECORDER_BUSY[] = "The recorder is busy, please wait";

} // namespace korvel

// What the "About" box says: the product line, the version, and the maker with its web site.
#pragma once

namespace korvel {

inline constexpr char PRODUCT_LINE[] = "Korvel digital voice-recorder adjustment software";
// printf-style, with the three parts of the program's version.
inline constexpr char VERSION_FORMAT[] = "Version %u.%u.%u";
inline constexpr char MAKER_NAME[] = "Brennic";
inline constexpr char MAKER_WEB_SITE[] = "https://www.brennic.com/";

} // namespace korvel

/*
 * Converts text between UTF-8 and a single-byte Windows code page, 1252 or 1251, and keeps a
 * process-wide current page in an atomic. The upper half of each page is read from iconv once, on
 * first use, into a table. high maps a byte to its code point for fromAnsi, and reverse maps code
 * points back to bytes for toAnsi. Bytes below 0x80 pass through unchanged in both directions.
 */
#include "platform/CodePage.h"

#include "app/Utf8.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <iconv.h>
#include <map>
#include <mutex>

namespace korvel {
namespace {

std::atomic<CodePage> currentPage{CodePage::Windows1252};

// Code points of the bytes 0x80..0xFF and the way back, built once from iconv.
struct Table {
    std::array<char32_t, 128> high{};
    std::map<char32_t, char> reverse;
};

Table buildTable(const char* name) {
    Table table;
    iconv_t cd = iconv_open("UTF-32LE", name);
    for (int b = 0x80; b <= 0xFF; ++b) {
        char32_t cp = static_cast<char32_t>(b); // bytes the page leaves undefined map to the C1 controls
        if (cd != reinterpret_cast<iconv_t>(-1)) {
            char in = static_cast<char>(b);
            char* inp = &in;
            size_t inLeft = 1;
            uint8_t out[4];
            char* outp = reinterpret_cast<char*>(out);
            size_t outLeft = sizeof out;
            // A successful conversion fills exactly four bytes, read as little-endian UTF-32; a
            // byte that iconv rejects keeps the C1 fallback.
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && outLeft == 0)
                cp = static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
            // Resets the conversion state so that one rejected byte cannot affect the next.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        table.high[b - 0x80] = cp;
        // emplace keeps the first entry for a code point, so when two bytes map to the same code
        // point, it converts back to the lower byte.
        table.reverse.emplace(cp, static_cast<char>(b));
    }
    if (cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(cd);
    return table;
}

const Table& tableFor(CodePage page) {
    // C++ runs each static initializer only once, even when the first calls come from several
    // threads.
    static const Table t1252 = buildTable("WINDOWS-1252");
    static const Table t1251 = buildTable("WINDOWS-1251");
    return page == CodePage::Windows1251 ? t1251 : t1252;
}

} // namespace

void setAnsiCodePage(CodePage page) {
    currentPage = page;
}
CodePage ansiCodePage() {
    return currentPage;
}

std::string toAnsi(std::string_view utf8, CodePage page) {
    const Table& table = tableFor(page);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        // Input that decodeUtf8 rejects and characters the page lacks both become '?'; a Cyrillic
        // letter converted to 1252, for example, gives '?'.
        if (!decodeUtf8(utf8, i, cp)) {
            out += '?';
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else {
            const auto it = table.reverse.find(cp);
            out += it == table.reverse.end() ? '?' : it->second;
        }
    }
    return out;
}

std::string fromAnsi(std::string_view ansi, CodePage page) {
    const Table& table = tableFor(page);
    std::string out;
    out.reserve(ansi.size());
    for (const char c : ansi) {
        const auto b = static_cast<uint8_t>(c);
        appendUtf8(out, b < 0x80 ? char32_t(b) : table.high[b - 0x80]);
    }
    return out;
}

} // namespace korvel

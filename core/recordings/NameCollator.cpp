/*
 * Orders names with an ICU collator built from the POSIX locale in the environment. The locale
 * name is cut down to an ICU id, the collator is opened with secondary strength and non-ignorable
 * punctuation, and compare and sortKey both use it. forUser keeps one collator per thread and
 * rebuilds it when the environment names another locale.
 */
#include "recordings/NameCollator.h"

#include "app/Errors.h"

#include <cstdlib>
#include <memory>
#include <unicode/ucol.h>
#include <unicode/ustring.h>
#include <vector>

namespace korvel {

namespace {

// "de_DE.UTF-8@euro" → "de_DE"; the C and POSIX locales collate like the root locale.
std::string icuLocaleId(const std::string& posixLocale) {
    // Cuts at the first '.' or '@': "en_US@x" gives "en_US"; an empty value gives root.
    const std::string id = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (id.empty() || id == "C" || id == "POSIX")
        return "root";
    return id;
}

std::u16string toUtf16(const std::string& text) {
    std::u16string out(text.size(), u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    // A UTF-8 text never needs more UTF-16 units than it has bytes; broken bytes become U+FFFD.
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()), &length,
                         text.data(), static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    // A conversion failure yields an empty text, which sorts first.
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return out;
}

} // namespace

std::string userCollationLocale() {
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return value;
    }
    return "C";
}

// When the locale's collator cannot be opened, the root collator is tried; if that also fails,
// nothing can collate and construction throws.
NameCollator::NameCollator(const std::string& posixLocale) {
    UErrorCode status = U_ZERO_ERROR;
    collator_ = ucol_open(icuLocaleId(posixLocale).c_str(), &status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        collator_ = ucol_open("root", &status);
    }
    if (U_FAILURE(status))
        throw Exception("The collation data cannot be loaded");
    ucol_setStrength(collator_, UCOL_SECONDARY);
    ucol_setAttribute(collator_, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
}

NameCollator::~NameCollator() {
    ucol_close(collator_);
}

int NameCollator::compare(const std::string& a, const std::string& b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = ucol_strcollUTF8(collator_, a.data(), static_cast<int32_t>(a.size()),
                                                     b.data(), static_cast<int32_t>(b.size()), &status);
    // 0 also covers names that differ only in case, under the secondary strength set in the
    // constructor.
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

std::string NameCollator::sortKey(const std::string& name) const {
    const std::u16string text = toUtf16(name);
    const auto* source = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // First try with 2 bytes per UTF-16 unit plus 16: a 10-unit name gets 36 bytes. When ICU
    // reports a larger need, the buffer grows and the key is made again.
    std::string key(text.size() * 2 + 16, '\0');
    auto needed = ucol_getSortKey(collator_, source, length, reinterpret_cast<uint8_t*>(key.data()),
                                  static_cast<int32_t>(key.size()));
    if (needed > static_cast<int32_t>(key.size())) {
        key.resize(static_cast<size_t>(needed));
        needed = ucol_getSortKey(collator_, source, length, reinterpret_cast<uint8_t*>(key.data()),
                                 static_cast<int32_t>(key.size()));
    }
    // The key ends with a zero byte that adds nothing to the order.
    key.resize(needed > 0 ? static_cast<size_t>(needed) - 1 : 0);
    return key;
}

// thread_local makes locking unnecessary. The environment is read on every call, and a returned
// reference lasts only until a later call on the same thread sees a different locale.
const NameCollator& NameCollator::forUser() {
    thread_local std::string locale;
    thread_local std::unique_ptr<NameCollator> collator;
    std::string current = userCollationLocale();
    if (!collator || current != locale) {
        collator = std::make_unique<NameCollator>(current);
        locale = std::move(current);
    }
    return *collator;
}

} // namespace korvel

// The order of names in the user's locale: letters compared without regard to case, accents counting,
// and hyphens, apostrophes and other punctuation counting like any other character, so the order is
// the same on every machine whatever locales its C library has installed.
#pragma once

#include <string>

struct UCollator;

namespace korvel {

class NameCollator {
public:
    // The collator of a locale named the POSIX way ("de_DE.UTF-8", "C"); a language the collation
    // data does not know orders like the root locale.
    explicit NameCollator(const std::string& posixLocale);
    ~NameCollator();
    NameCollator(const NameCollator&) = delete;
    NameCollator& operator=(const NameCollator&) = delete;

    // Negative when a comes first, positive when b does, 0 when they are equal but for case.
    int compare(const std::string& a, const std::string& b) const;
    // A key whose byte order is the collation order of the names: for sorting many names.
    std::string sortKey(const std::string& name) const;

    // The collator of the user's locale (LC_ALL, else LC_COLLATE, else LANG), one per thread, made
    // anew when that locale changes.
    static const NameCollator& forUser();

private:
    UCollator* collator_;
};

// The locale names are collated in, from the environment as the C library reads it.
std::string userCollationLocale();

} // namespace korvel

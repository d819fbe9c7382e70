// Runs a test as a user whose environment names a locale (LC_ALL), with the C runtime set from that
// environment as far as the machine has the locale installed; restores both afterwards.
#pragma once

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

namespace korvel::test {

class LocaleScope {
public:
    explicit LocaleScope(const char* locale) : runtime_(std::setlocale(LC_ALL, nullptr)) {
        if (const char* old = std::getenv("LC_ALL"))
            previous_ = old;
        ::setenv("LC_ALL", locale, 1);
        std::setlocale(LC_ALL, ""); // fails, and changes nothing, where the locale is not installed
    }
    ~LocaleScope() {
        if (previous_)
            ::setenv("LC_ALL", previous_->c_str(), 1);
        else
            ::unsetenv("LC_ALL");
        std::setlocale(LC_ALL, runtime_.c_str());
    }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    std::string runtime_;
    std::optional<std::string> previous_;
};

} // namespace korvel::test

// The folder a benchmark writes its files in, removed at the end, with a key store of its own that
// holds a signing key, so that signing runs never stop to ask.
#pragma once

#include "app/Ask.h"
#include "app/Messages.h"
#include "recordings/SigningKey.h"
#include "test_jobs_host.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace korvel::bench {

class BenchFolder {
public:
    BenchFolder() {
        setenv("XDG_DATA_HOME", (path() / "data").c_str(), 1);
        struct Yes : Asker {
            int ask(int, const std::string&) override { return ANSWER_YES; }
        } asker;
        SigningKey key;
        if (!key.Open(asker))
            std::abort();
    }

    const std::filesystem::path& path() const { return folder_.path(); }

private:
    test::TempFolder folder_;
};

} // namespace korvel::bench

/*
 * Tests the texts that error exceptions carry. Each exception kind and file operation has its own
 * headline. A non-zero code adds a second line with the number, in decimal up to 0xFFFF and in hex
 * above, followed by the system's description when strerror has one. An installed text lookup
 * translates headlines and templates, but only when the translated conversions match. FileHandle
 * reports failed opens as FileException with path and code, and refuses anything but a regular
 * file. The device read marker can be caught as the I/O marker.
 */
#include "app/Errors.h"
#include "app/FileHandle.h"
#include "app/LocalText.h"
#include "device/Device.h"

#include "test_jobs_host.h"

#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace korvel;

TEST(ErrorText, CodeZeroGivesTheHeadlineAlone) {
    EXPECT_EQ(SystemException(0u).message(), "System error");
    EXPECT_EQ(FileException(FileException::Read, "/x/a.wav", 0).message(), "Error at read file /x/a.wav");
}

TEST(ErrorText, NumberIsDecimalUpTo0xFFFFAndHexAbove) {
    struct Case {
        uint32_t code;
        const char* number;
    };
    // 65535 and 65536 mark the last decimal number and the first hex one. The ": " after 5 shows
    // that a description follows the number.
    for (const Case c : {Case{5, "Error code 5: "}, Case{65535, "Error code 65535"},
                         Case{65536, "Error code 0x10000"}, Case{0x80090016u, "Error code 0x80090016"}}) {
        const std::string text = SystemException(c.code).message();
        // rfind from position 0 checks only the prefix.
        EXPECT_EQ(text.rfind("System error\n", 0), 0u) << text;
        EXPECT_NE(text.find(c.number), std::string::npos) << text;
    }
}

TEST(ErrorText, DescriptionComesFromTheSystemAndIsLeftOutWhenThereIsNone) {
    // EACCES is 13, so the number is followed by the system's own text.
    EXPECT_EQ(SystemException(uint32_t(EACCES)).message(),
              std::string("System error\nError code 13: ") + std::strerror(EACCES));
    EXPECT_EQ(SystemException(65535u).message(), "System error\nError code 65535");
    EXPECT_EQ(SystemException(0x80090016u).message(), "System error\nError code 0x80090016");
}

TEST(ErrorText, CryptExceptionUsesTheProviderHeadline) {
    const std::string text = CryptException(0u).message();
    EXPECT_EQ(text, "Error at function reference of cryptographic service provider");
}

TEST(ErrorText, FileHeadlinesByOperationAndStableAcrossCalls) {
    const FileException open(FileException::Open, "/r/a.wav", ENOENT);
    const std::string first = open.message();
    EXPECT_EQ(first,
              std::string("Error at open (create) file /r/a.wav\nError code 2: ") + std::strerror(ENOENT));
    EXPECT_EQ(open.message(), first);
    // A plain operation number 3 is expected to give the same headline as FileException::Write.
    EXPECT_EQ(FileException(3, "/r/b", 0).message(), "Error at write file /r/b");
    EXPECT_EQ(FileException(FileException::Write, "/r/b", 0).message(), "Error at write file /r/b");
}

namespace {
// A front end's translations: the error texts, and one template whose conversions do not match.
std::string testTranslation(const char* english) {
    // Unlisted texts come back unchanged, so they fall back to English. The "Invalid size" entry
    // turns %s into %u, and the overwrite entry keeps its single %s.
    const std::string text = english;
    if (text == "Error at read file %s")
        return "Lesefehler %s";
    if (text == "Error code")
        return "Fehlercode";
    if (text == "Invalid size of file:\n%s")
        return "Falsche Größe %u";
    if (text == "File %s already exists\nOverwrite?")
        return "%s gibt es schon";
    return text;
}

struct RecordingAsker : Asker {
    std::string text;
    int ask(int, const std::string& t) override {
        text = t;
        return ANSWER_OK;
    }
};
} // namespace

TEST(ErrorText, FormattedTextsFollowTheInstalledTranslation) {
    setTextLookup(&testTranslation);
    EXPECT_EQ(FileException(FileException::Read, "/x/a.wav", 5)
                  .message()
                  .rfind("Lesefehler /x/a.wav\nFehlercode 5", 0),
              0u);
    // A translation whose conversions differ is not used.
    EXPECT_EQ(formatException("Invalid size of file:\n%s", "/k.key").message(),
              "Invalid size of file:\n/k.key");
    RecordingAsker asker;
    // askf formats through the translated template before ask receives the text.
    asker.askf(MSG_YES_NO_CANCEL, "File %s already exists\nOverwrite?", "/a.dsg");
    EXPECT_EQ(asker.text, "/a.dsg gibt es schon");
    setTextLookup(nullptr);
    EXPECT_EQ(FileException(FileException::Read, "/x/a.wav", 0).message(), "Error at read file /x/a.wav");
}

TEST(FileHandle, OpenFailureNamesThePathAndTheSystemCode) {
    FileHandle file;
    try {
        file.open("/nonexistent/korvel/file.wav", FileHandle::Access::Read,
                  FileHandle::Disposition::OpenExisting);
        FAIL() << "open succeeded";
    } catch (const FileException& e) {
        EXPECT_EQ(e.operation(), FileException::Open);
        EXPECT_EQ(e.code(), uint32_t(ENOENT));
        EXPECT_EQ(e.path(), "/nonexistent/korvel/file.wav");
    }
    // A failed open must leave the handle closed.
    EXPECT_FALSE(file.isOpen());
}

TEST(FileHandle, ReadingRefusesAnythingButARegularFileWithoutBlocking) {
    test::TempFolder dir;
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir / "pipe", dir / "link-to-pipe");
    std::filesystem::create_symlink("/dev/zero", dir / "link-to-zero");
    test::writeBytes(dir / "plain", {'a'});
    std::filesystem::create_symlink(dir / "plain", dir / "link-to-plain");
    const std::string notRegular = "\nNot a regular file";
    const std::string isFolder = std::string("\nError code 21: ") + std::strerror(EISDIR);
    const struct {
        std::string path;
        std::string reason; // empty: opens
    } cases[] = {
        {dir / "pipe", notRegular},  {dir / "link-to-pipe", notRegular}, {dir / "link-to-zero", notRegular},
        {"/dev/null", notRegular},   {dir.path().string(), isFolder},    {dir / "plain", ""},
        {dir / "link-to-plain", ""},
    };
    for (const auto& c : cases) {
        FileHandle file;
        try {
            file.open(c.path, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
            EXPECT_EQ(c.reason, "") << c.path << " was opened";
            char byte = 0;
            EXPECT_EQ(file.read(&byte, 1), 1u);
            EXPECT_EQ(byte, 'a');
        } catch (const FileException& e) {
            EXPECT_EQ(e.message(), "Error at open (create) file " + c.path + c.reason);
            EXPECT_FALSE(file.isOpen());
        }
    }
}

TEST(FileHandle, WritesReadsAndReportsSize) {
    const std::string path = ::testing::TempDir() + "korvel_filehandle.bin";
    {
        FileHandle out(path, FileHandle::Access::Write, FileHandle::Disposition::CreateAlways);
        out.write("abcdef", 6);
    }
    FileHandle in(path, FileHandle::Access::Read, FileHandle::Disposition::OpenExisting);
    EXPECT_EQ(in.size(), 6u);
    char buffer[16] = {};
    EXPECT_EQ(in.read(buffer, sizeof buffer), 6u);
    EXPECT_STREQ(buffer, "abcdef");
    // A second read at end of file returns 0 rather than throwing.
    EXPECT_EQ(in.read(buffer, sizeof buffer), 0u);
    std::remove(path.c_str());
}

TEST(Markers, ReadErrorIsCaughtAsIOError) {
    bool caught = false;
    try {
        // Thrown as the read marker and caught through its I/O base.
        throw Device::DeviceReadError{};
    } catch (const Device::DeviceIOError&) {
        caught = true;
    }
    EXPECT_TRUE(caught);
}

/*
 * Registers the commands for listing, deleting, unrolling, signing, verifying and importing
 * recordings and for exporting the signing key, and carries each one out. Each command's options
 * are bound to values held by shared_ptr and captured by its callback, so they outlive
 * addRecordingCommands and are read after CLI11 parses. The callback then hands them to a run
 * function. Commands that touch the recorder first call connectRecorder and requireVolume, and the
 * long work runs as a job through runTerminalJob with a TerminalAsker whose preset answer comes
 * from --yes or --no. Failures end as a CommandError with a message, or as a quiet
 * CLI::RuntimeError after a refusal or an unfinished job.
 */
#include "RecordingCommands.h"

#include "Interrupts.h"
#include "TerminalJobHost.h"

#include "app/Errors.h"
#include "app/EscapedText.h"
#include "app/FileHandle.h"
#include "app/Messages.h"
#include "recordings/CommandPaths.h"
#include "recordings/DeletionJob.h"
#include "recordings/FolderListing.h"
#include "recordings/HashJob.h"
#include "recordings/ImportJob.h"
#include "recordings/RecordingColumns.h"
#include "recordings/RecordingRows.h"
#include "recordings/RecordingSort.h"
#include "recordings/SignJob.h"
#include "recordings/SignatureName.h"
#include "recordings/SignatureVerification.h"
#include "recordings/SigningKey.h"
#include "recordings/UnrollJob.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace korvel::cli {
namespace {

// The folder under the volume root that ls lists by default; recorderRecordsFolder falls back to
// the root when it is not there.
constexpr char RECORDS_FOLDER[] = "records";

// Exit codes of verify.
constexpr int VERIFY_CHANGED = 1;
// An authentic file returns 0. The verify callback raises non-zero codes as CLI::RuntimeError.
// VERIFY_ERROR is also the exit code of every CommandError that verify throws, so a bad path or
// unreadable signature exits 2, never 1.
constexpr int VERIFY_ERROR = 2;

// The values bound to --yes and --no. preset() checks yes first, so Yes wins if both were set.
// With neither set it gives None, and the TerminalAsker then asks on the terminal.
struct AnswerOptions {
    bool yes = false;
    bool no = false;
    PresetAnswer preset() const {
        return yes ? PresetAnswer::Yes : no ? PresetAnswer::No : PresetAnswer::None;
    }
};

// withNo is false for delete, import and key export, which only offer --yes. Where --no exists it
// excludes --yes, so CLI11 rejects the two together.
void addAnswerOptions(CLI::App* command, AnswerOptions& answers, bool withNo) {
    auto* yes = command->add_flag("--yes,-y", answers.yes, "answer Yes to the questions");
    if (withNo)
        command->add_flag("--no,-n", answers.no, "answer No to the questions")->excludes(yes);
}

// A finished job that did not complete ends the command quietly: its reason was already shown.
void requireComplete(int result) {
    if (result != JOB_COMPLETE)
        throw CLI::RuntimeError(1);
}

// --- ls ---

int sortColumnFromText(const std::string& text) {
    // The keys follow column order 0 to 6. A column matches by its index as text, by its key or by
    // its title, and keys and titles are compared ignoring case. For example "3" or "MODE" both
    // give column 3.
    static const char* const keys[RECORDING_COLUMN_COUNT] = {"name",    "size",     "created", "mode",
                                                             "summary", "duration", "source"};
    for (int column = 0; column < RECORDING_COLUMN_COUNT; ++column)
        if (text == std::to_string(column) || equalIgnoringCase(text, keys[column]) ||
            equalIgnoringCase(text, RECORDING_COLUMN_TITLES[column]))
            return column;
    // A ValidationError naming --sort lets CLI11 report a bad value as an option error.
    throw CLI::ValidationError("--sort", "unknown column: " + text);
}

// Finds the recorder's volume; CommandError when it is not there.
void requireVolume(Device& device) {
    bool found = false;
    try {
        // An I/O failure and a volume that is simply not found end with different messages.
        found = device.FindDrive();
    } catch (const Device::DeviceIOError&) {
        throw CommandError{DEVICE_IO_ERROR};
    }
    if (!found)
        throw CommandError{"The recorder's volume was not found"};
}

// This connects fully, including the PIN check, only to learn where the volume is mounted.
std::string recorderRecordsFolder(const GlobalOptions& options) {
    auto device = connectRecorder(options);
    requireVolume(*device);
    const std::string records = joinPath(device->driveRoot(), RECORDS_FOLDER);
    // Like the recordings page: the volume root when "records" is missing.
    return fs::is_directory(records) ? records : device->driveRoot();
}

void runList(const GlobalOptions& options, const std::string& folderArgument, const std::string& sortText,
             bool descending) {
    const int column = sortColumnFromText(sortText);
    // An empty FOLDER means the recorder's folder. A given folder is listed without connecting to
    // any recorder.
    const std::string folder = folderArgument.empty() ? recorderRecordsFolder(options) : folderArgument;
    std::vector<RecordingEntry> rows = listFolder(folder);
    for (RecordingEntry& row : rows) {
        // Only files get their recording info loaded. Every row, folders included, is then marked
        // ENTRY_INFO_DONE before sorting and formatting.
        if (!row.isFolder())
            LoadRecordingInfo(joinPath(folder, row.name), row);
        row.flags |= ENTRY_INFO_DONE;
    }
    // sortEntries takes an ascending flag, so --desc is passed inverted.
    sortEntries(rows, column, !descending);
    // The output is tab-separated: a header of titles, then one line per row. Control characters
    // in each cell are escaped so that a file name cannot break the columns or lines.
    for (int c = 0; c < RECORDING_COLUMN_COUNT; ++c)
        std::cout << (c ? "\t" : "") << RECORDING_COLUMN_TITLES[c];
    std::cout << '\n';
    for (const RecordingEntry& row : rows) {
        for (int c = 0; c < RECORDING_COLUMN_COUNT; ++c)
            std::cout << (c ? "\t" : "") << escapeControlCharacters(FormatColumn(c, row));
        std::cout << '\n';
    }
}

// --- delete ---

RecordingEntry entryFor(const fs::path& path) {
    // The row has only a name and the folder flag. lstat does not follow links, so a link to a
    // folder counts as a file, and so does a path lstat cannot read.
    RecordingEntry entry;
    entry.name = path.filename().string();
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        entry.flags |= ENTRY_IS_FOLDER;
    return entry;
}

// The paths as rows of their folders, in the order the folders first appear.
std::vector<std::pair<std::string, RecordingRows>> groupByFolder(const std::vector<fs::path>& paths) {
    std::vector<std::pair<std::string, RecordingRows>> groups;
    for (const fs::path& path : paths) {
        const std::string folder = path.parent_path().string();
        // A linear search keeps the groups in the order of first appearance. For example a/x, b/y,
        // a/z gives a:[x, z] then b:[y].
        auto group =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == folder; });
        if (group == groups.end()) {
            groups.emplace_back(folder, RecordingRows{});
            group = groups.end() - 1;
        }
        group->second.add(entryFor(path), true);
    }
    return groups;
}

// A path given for deletion: relative to the volume root, or absolute inside it.
fs::path pathInVolume(const fs::path& root, const std::string& text) {
    // A relative text is joined to the root, and both sides are normalised lexically before
    // comparing. For example, with root /m/REC, "../other" becomes /m/other, whose relative path
    // starts with "..", so it is refused. "." or the root itself gives ".", so the volume root can
    // never be deleted.
    const fs::path given(text);
    const fs::path full = (given.is_absolute() ? given : root / given).lexically_normal();
    const fs::path relative = full.lexically_relative(root.lexically_normal());
    if (relative.empty() || relative == "." || *relative.begin() == "..")
        throw CommandError{"Not a file or folder on the recorder's volume: " + text};
    struct stat st {};
    // Existence is checked only after the path is known to lie inside the volume.
    if (lstat(full.c_str(), &st) != 0)
        throw CommandError{"No such file or folder on the recorder's volume: " + text};
    fs::path cleaned = full;
    // A trailing separator leaves an empty file name. Removing it makes "records/" and "records"
    // the same path for outermostPaths and give the same folder for groupByFolder.
    if (!cleaned.has_filename())
        cleaned = cleaned.parent_path();
    return cleaned;
}

// Whether ancestor is path itself or one of the folders above it.
bool isWithin(const fs::path& path, const fs::path& ancestor) {
    // The comparison goes element by element, so /a/bc is not within /a/b. An equal path counts as
    // within, which is why outermostPaths skips the path itself.
    return std::mismatch(ancestor.begin(), ancestor.end(), path.begin(), path.end()).first == ancestor.end();
}

// The paths without repeats and without those that lie inside another given folder, which goes with
// everything in it; in the order given.
std::vector<fs::path> outermostPaths(const std::vector<fs::path>& paths) {
    // Each path is compared with every other, which is quadratic in the count. For example [a/b,
    // a, a] drops a/b as inside a, keeps the first a and drops the repeat, giving [a].
    std::vector<fs::path> kept;
    for (const fs::path& path : paths) {
        const bool insideAnother = std::any_of(paths.begin(), paths.end(), [&](const fs::path& other) {
            return other != path && isWithin(path, other);
        });
        const bool repeated = std::find(kept.begin(), kept.end(), path) != kept.end();
        if (!insideAnother && !repeated)
            kept.push_back(path);
    }
    return kept;
}

// Lets the recorder present its volume afresh when the command ends, however the deletion ended:
// the PC's picture of the volume is stale once files went through the link.
class RemountAtEnd {
public:
    explicit RemountAtEnd(Device& device) : device_(device) {}
    // The destructor runs on a normal return and when an exception unwinds, such as
    // requireComplete throwing after a failed job.
    ~RemountAtEnd() { device_.Remount(); }
    RemountAtEnd(const RemountAtEnd&) = delete;
    RemountAtEnd& operator=(const RemountAtEnd&) = delete;

private:
    Device& device_;
};

// Every argument is resolved, reduced and name-checked before the question, so a single bad path
// stops the command before anything is asked or deleted.
void runDelete(const GlobalOptions& options, const std::vector<std::string>& texts,
               const AnswerOptions& answers) {
    auto device = connectRecorder(options);
    requireVolume(*device);
    const fs::path root = device->driveRoot();
    std::vector<fs::path> paths;
    for (const std::string& text : texts)
        paths.push_back(pathInVolume(root, text));
    paths = outermostPaths(paths);
    // A name the recorder would read differently is refused before the question.
    for (const fs::path& path : paths)
        checkRecorderName(pathOnVolume(root.string(), path.string()));

    TerminalAsker asker(answers.preset());
    // Only Yes goes on; No or Cancel end quietly with exit 1. With --yes the question is answered
    // without asking.
    if (asker.ask(MSG_YES_NO_CANCEL | MSG_ICON_QUESTION, DELETE_QUESTION) != ANSWER_YES)
        throw CLI::RuntimeError(1);
    // Declared before linkScope, so it is destroyed after it: the deletion link scope ends first,
    // then the remount runs.
    const RemountAtEnd remount(*device);
    const DeletionLinkScope linkScope(*device);
    // There is one DeletionJob per folder. The first job that does not complete throws and skips
    // the remaining folders, while both scopes still unwind.
    for (auto& [folder, rows] : groupByFolder(paths)) {
        rows.onStatus = postStatusText;
        DeletionJob job(*device, rows, root.string(), folder);
        requireComplete(runTerminalJob(job, asker));
    }
}

// --- unroll ---

void runUnroll(const std::string& source, std::string destination, bool sign, const AnswerOptions& answers) {
    // When DST is a folder, the file name comes from unrolledName applied to the source's file
    // name.
    if (fs::is_directory(destination))
        destination = joinPath(destination, unrolledName(fs::path(source).filename().string()));
    TerminalAsker asker(answers.preset());
    // The overwrite question is asked only when the destination exists, so --no then ends the
    // command with exit 1 before anything is written.
    if (pathExists(destination) && asker.askf(MSG_YES_NO_CANCEL | MSG_ICON_QUESTION,
                                              UNROLL_OVERWRITE_QUESTION, destination.c_str()) != ANSWER_YES)
        throw CLI::RuntimeError(1);
    UnrollJob job(source, destination, sign);
    requireComplete(runTerminalJob(job, asker));
}

// --- sign ---

void runSign(const std::vector<std::string>& texts, const std::string& destination,
             const AnswerOptions& answers) {
    // The folder is checked before the key is opened, so a wrong --to fails without asking for the
    // key.
    if (!fs::is_directory(destination))
        throw CommandError{"No such folder: " + destination};
    std::vector<fs::path> paths;
    for (const std::string& text : texts) {
        // Absolute, normalised paths let groupByFolder group files by their real parent folder,
        // whatever form they were given in.
        fs::path path = fs::absolute(text).lexically_normal();
        if (!path.has_filename())
            path = path.parent_path();
        paths.push_back(path);
    }
    TerminalAsker asker(answers.preset());
    SigningKey key;
    // The key is opened once and shared by every folder's job. If Open fails, the command ends
    // quietly, and its reason is left to Open and the asker.
    if (!key.Open(asker))
        throw CLI::RuntimeError(1);
    for (auto& [folder, rows] : groupByFolder(paths)) {
        SignJob job(key, destination, rows, folder);
        requireComplete(runTerminalJob(job, asker));
    }
}

// --- verify ---

int runVerify(const std::string& file, std::string signature, const std::string& keyPath) {
    try {
        // signaturePath may throw. Its message is rewrapped so that the failure exits 2.
        if (signature.empty())
            signature = signaturePath(file);
    } catch (const Exception& e) {
        throw CommandError{e.message(), VERIFY_ERROR};
    }
    const VerifyPaths paths{file, signature, keyPath};
    // firstInvalidVerifyPath gives the index of the first bad path, which selects that path for
    // the message.
    if (const auto invalid = firstInvalidVerifyPath(paths))
        throw CommandError{std::string(INVALID_FILE_NAME) + "\n" + paths[*invalid], VERIFY_ERROR};
    try {
        SignatureVerification check(signature, keyPath);
        // The job streams the file into the hash that the verification supplies. verify() is
        // called only after hashing completes; an incomplete job exits 2 without a verdict.
        HashJob job(file, check.hash());
        // No preset answer is given: verify has no --yes or --no.
        TerminalAsker asker;
        if (runTerminalJob(job, asker) != JOB_COMPLETE)
            return VERIFY_ERROR;
        const bool authentic = check.verify();
        std::cout << verifyVerdict(authentic).text << '\n';
        return authentic ? 0 : VERIFY_CHANGED;
    } catch (const Exception& e) {
        throw CommandError{e.message(), VERIFY_ERROR};
    }
}

// --- import ---

void printImportReport(const ImportJob& job) {
    // Lines are escaped like ls cells. The flush makes the report appear even when the caller
    // rethrows right after.
    for (const std::string& line : importReportLines(job.report(), escapeControlCharacters))
        std::cout << line << '\n';
    std::cout << std::flush;
}

void runImport(const GlobalOptions& options, const std::string& archive, const ImportOptions& importOptions,
               const AnswerOptions& answers) {
    auto device = connectRecorder(options);
    requireVolume(*device);
    ImportJob job(device->driveRoot(), device->volumeLabel(), archive, importOptions);
    TerminalAsker asker(answers.preset());
    // On an interrupt, the partial report is printed and the exception rethrown. Otherwise an
    // incomplete job ends quietly without a report, and a complete one prints it and exits 1 if
    // any recording failed.
    int result = JOB_NOT_COMPLETE;
    try {
        result = runTerminalJob(job, asker);
    } catch (const Interrupted&) {
        printImportReport(job); // what was imported before the interrupt stays imported
        throw;
    }
    requireComplete(result);
    printImportReport(job);
    if (!job.report().failed.empty())
        throw CLI::RuntimeError(1);
}

// --- key export ---

void runKeyExport(const std::string& path, const AnswerOptions& answers) {
    TerminalAsker asker(answers.preset());
    SigningKey key;
    if (!key.Open(asker))
        throw CLI::RuntimeError(1);
    key.ExportPublicKeyFile(path);
}

} // namespace

// CLI11 keeps pointers to the bound values, and the shared_ptrs captured by each callback keep
// those values alive after this returns. options is captured by reference, so it must outlive
// parsing and the callbacks.
void addRecordingCommands(CLI::App& app, GlobalOptions& options) {
    {
        auto* ls = app.add_subcommand("ls", "List a folder with the recordings' audio details (default: the "
                                            "recorder's \"records\" folder)");
        auto folder = std::make_shared<std::string>();
        // The default "0" sorts by the first column, ascending. capture_default_str shows it in
        // the help.
        auto sort = std::make_shared<std::string>("0");
        auto descending = std::make_shared<bool>(false);
        ls->add_option("FOLDER", *folder, "a folder to list instead of the recorder's");
        ls->add_option("--sort", *sort,
                       "sort column: 0-6, its title, or name, size, created, mode, summary, "
                       "duration, source")
            ->capture_default_str();
        ls->add_flag("--desc", *descending, "sort in descending order");
        ls->callback([&options, folder, sort, descending] { runList(options, *folder, *sort, *descending); });
    }
    {
        auto* del =
            app.add_subcommand("delete", "Delete files or folders on the recorder's volume, through the "
                                         "recorder");
        auto paths = std::make_shared<std::vector<std::string>>();
        auto answers = std::make_shared<AnswerOptions>();
        del->add_option("PATH", *paths, "path relative to the volume root, or a full path inside the volume")
            ->required();
        addAnswerOptions(del, *answers, false);
        del->callback([&options, paths, answers] { runDelete(options, *paths, *answers); });
    }
    {
        auto* unroll = app.add_subcommand("unroll", "Turn a ring file into a plain WAV file");
        auto source = std::make_shared<std::string>();
        auto destination = std::make_shared<std::string>();
        auto sign = std::make_shared<bool>(false);
        auto answers = std::make_shared<AnswerOptions>();
        unroll->add_option("SRC", *source, "the ring file (.rng)")->required();
        unroll->add_option("DST", *destination, "the WAV file to write, or a folder for it")->required();
        unroll->add_flag("--sign", *sign, "also write DST.dsg, the digital signature of the result");
        addAnswerOptions(unroll, *answers, true);
        unroll->callback(
            [source, destination, sign, answers] { runUnroll(*source, *destination, *sign, *answers); });
    }
    {
        auto* sign = app.add_subcommand("sign", "Write digital signatures (.dsg) of files and folder trees");
        auto paths = std::make_shared<std::vector<std::string>>();
        auto destination = std::make_shared<std::string>();
        auto answers = std::make_shared<AnswerOptions>();
        sign->add_option("PATH", *paths, "files or folders to sign")->required();
        sign->add_option("--to", *destination, "the folder that receives the signatures")->required();
        addAnswerOptions(sign, *answers, true);
        sign->callback([paths, destination, answers] { runSign(*paths, *destination, *answers); });
    }
    {
        auto* verify =
            app.add_subcommand("verify", "Check a file against its digital signature and a public key "
                                         "(exit 0 authentic, 1 changed, 2 error)");
        auto file = std::make_shared<std::string>();
        auto signature = std::make_shared<std::string>();
        auto key = std::make_shared<std::string>();
        verify->add_option("FILE", *file, "the signed file")->required();
        verify->add_option("--sig", *signature, "the signature file (default: FILE.dsg)");
        verify->add_option("--key", *key, "the signer's public key file (.key)")->required();
        // A non-zero code becomes a RuntimeError carrying that code, so the process exits 1 for
        // changed and 2 for error.
        verify->callback([file, signature, key] {
            const int code = runVerify(*file, *signature, *key);
            if (code != 0)
                throw CLI::RuntimeError(code);
        });
    }
    {
        auto* importCommand = app.add_subcommand(
            "import", "Copy every recording not imported before from the recorder's volume into an archive "
                      "folder (exit 0 all done, 1 some failed)");
        importCommand->footer(
            "Each recording goes into DEST/KRVL2_<serial>/<its folder on the volume>/; ring files\n"
            "(.rng) are unrolled into WAV files unless --no-unroll is given. Every copy is read back\n"
            "and compared with the recording before it is kept, and it never replaces a file: a name\n"
            "that is taken gets \"-2\", \"-3\", ... before its extension. DEST/.korvel-import remembers\n"
            "what was imported (by path, size and time), so running the command again copies only\n"
            "new recordings. At the end it prints how many recordings were imported, skipped and\n"
            "failed, with each failure's reason. Ctrl+C stops it: what was imported stays imported,\n"
            "the file in progress leaves nothing behind.");
        auto archive = std::make_shared<std::string>();
        auto importOptions = std::make_shared<ImportOptions>();
        // The flag is negative, so it gets its own bool. The callback turns it into
        // importOptions->unroll just before running.
        auto noUnroll = std::make_shared<bool>(false);
        auto answers = std::make_shared<AnswerOptions>();
        importCommand->add_option("DEST", *archive, "the archive folder (created when missing)")->required();
        importCommand->add_flag("--sign", importOptions->sign,
                                "also write NAME.dsg beside each recording, its digital signature");
        importCommand->add_flag("--no-unroll", *noUnroll, "copy ring files as they are");
        addAnswerOptions(importCommand, *answers, false);
        importCommand->callback([&options, archive, importOptions, noUnroll, answers] {
            importOptions->unroll = !*noUnroll;
            runImport(options, *archive, *importOptions, *answers);
        });
    }
    {
        auto* key = app.add_subcommand("key", "The user's signing key");
        // `key` needs exactly one subcommand; given alone, it is a parse error.
        key->require_subcommand(1);
        auto* exportKey = key->add_subcommand("export", "Write the public key to a .key file");
        auto path = std::make_shared<std::string>();
        auto answers = std::make_shared<AnswerOptions>();
        exportKey->add_option("PATH", *path, "the .key file to write (e.g. PublicKey.key)")->required();
        addAnswerOptions(exportKey, *answers, false);
        exportKey->callback([path, answers] { runKeyExport(*path, *answers); });
    }
}

} // namespace korvel::cli

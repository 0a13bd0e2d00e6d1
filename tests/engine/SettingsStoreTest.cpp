#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include "common/PipeReports.h"
#include "common/TempDir.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"

TEST(SettingsStore, TypedValuesPersistAcrossReopenAndDelete)
{
    TempDir dir;
    {
        // The inner scope closes this store before the second one opens, so the values below can
        // only come from the file.
        SettingsStore store;
        ASSERT_TRUE(store.Open(dir.File("s.db")));
        store.SetInt("count", 42);
        store.SetFloat("volume", 0.25f);
        store.SetString("profiles", "{\"Diamond\":3}");
        // A second write to the same key replaces the first.
        store.SetInt("count", 43);
        store.SetString("gone", "x");
        store.DeleteKey("gone");
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.File("s.db")));
    EXPECT_EQ(store.GetInt("count"), 43);
    EXPECT_FLOAT_EQ(store.GetFloat("volume"), 0.25f);
    EXPECT_EQ(store.GetString("profiles"), "{\"Diamond\":3}");
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("missing", -1), -1);
    EXPECT_EQ(store.GetInt("profiles", 5), 5);        // read as the wrong type: the default
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("count"));
}

// A child writes an increasing counter and reports each committed value through a pipe; it is killed at a
// random moment. Whatever the parent reads afterwards must be the last reported value or the next one (the
// write in flight when the kill came), never older and never a torn row.
TEST(SettingsStore, KeepsEveryCommittedWriteWhenTheWriterIsKilled)
{
    TempDir dir;
    const std::string path = dir.File("kill.db");
    std::mt19937 random(1234);
    int before = 0;                        // what the last round left: a child killed early commits nothing
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ForkedWriter child([&path](int reports) {
            SettingsStore store;
            if (!store.Open(path)) _exit(2);
            for (int value = store.GetInt("counter", 0) + 1;; ++value) {
                // The mirror goes first, so a child killed between the two writes leaves it one ahead; the next
                // child rewrites that same value before moving the counter.
                store.SetString("mirror", std::to_string(value));
                store.SetInt("counter", value);
                if (write(reports, &value, sizeof value) != sizeof value) _exit(3);
            }
        });
        ASSERT_TRUE(child.IsRunning());
        usleep(2000 + random() % 30000);
        child.KillAndWait();
        int value = 0, last = before;
        while (read(child.Reports(), &value, sizeof value) == sizeof value) last = value;

        SettingsStore store;
        ASSERT_TRUE(store.Open(path));
        const int stored = store.GetInt("counter", 0);
        EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last committed " << last;
        const int mirror = std::stoi(store.GetString("mirror", "0"));
        EXPECT_TRUE(mirror == stored || mirror == stored + 1) << "mirror " << mirror << ", counter " << stored;
        before = stored;
    }
}

namespace {

namespace fs = std::filesystem;

// Gives an empty string when the file cannot be opened.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file. The stream is a temporary, so the bytes are flushed and the file closed
// when the statement ends.
void WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Lists the databases that were moved aside. Their -wal and -shm companions are left out so that
// each database counts once, and the names are sorted because a directory is read in no fixed
// order.
std::vector<fs::path> KeptAside(const TempDir& dir)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("settings.db.broken-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
            found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Counts the store's warnings and errors while it lives.
struct LogCount {
    int lines = 0;
    // The sink is added after the counter is initialised and removed before it goes. Lines of INFO
    // severity and those from other parts of the engine do not count.
    int id = Log::AddSink([this](LogSeverity severity, std::string_view line) {
        if (severity != LogSeverity::INFO && line.starts_with("SettingsStore:")) ++lines;
    });
    ~LogCount() { Log::RemoveSink(id); }
};

// Runs `body` in a forked child and answers the lines it reports, as "name=value" pairs; checks made in the child
// would not reach the test, so it reports what it saw instead.
std::map<std::string, std::string> InChild(const std::function<void(std::map<std::string, std::string>&)>& body)
{
    int fds[2];
    if (pipe(fds) != 0) return {{"error", "no pipe"}};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::map<std::string, std::string> report;
        // The body works on the child's copy of memory. Whatever it changes in captured variables
        // is lost, and only the report travels back.
        body(report);
        std::string text;
        // One line for each pair, so a value must not contain a line break. An equals sign in a
        // value is harmless, since the parent splits at the first one.
        for (const auto& [name, value] : report) text += name + "=" + value + "\n";
        for (size_t at = 0; at < text.size();) {
            // A pipe may take only part of the text at a time, so the rest is offered again.
            const ssize_t n = write(fds[1], text.data() + at, text.size() - at);
            if (n <= 0) _exit(3);
            at += static_cast<size_t>(n);
        }
        // Leaves without running destructors or exit handlers, which belong to the test process
        // this child was copied from.
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    // Reads to the end before waiting for the child: a report larger than the pipe's buffer would
    // otherwise block the child while the parent waits for it.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::map<std::string, std::string> report;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) report[line.substr(0, eq)] = line.substr(eq + 1);
    }
    // A child that was killed or left with a failure code is reported under "error", so a test
    // that checks this key cannot mistake a missing report for a result.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report["error"] = "the child did not finish";
    return report;
}

// Root writes anywhere whatever the permissions say; a child that reads the folder as nobody sees them honoured.
void BecomeUnprivileged()
{
    if (geteuid() != 0) return;
    // The group goes first, because without root's user id the process could no longer change it.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(4);
}

// Leaves a closed database with two known values; the store is closed when the function returns.
void MakeStore(const std::string& path)
{
    SettingsStore store;
    store.Open(path);
    store.SetString("profiles", "stored");
    store.SetString("device", "d");
}

} // namespace

TEST(SettingsStore, AnUnreadableFileIsKeptAsideAndAFreshStoreStarts)
{
    // Each row puts something unusable at the path. The flags say whether it is a folder, whose
    // content is compared through a file inside it, and whether a -wal lies beside it that must be
    // moved along.
    struct Case { const char* name; std::function<void(const std::string& path)> spoil; bool folder, wal; };
    const Case CASES[] = {
        {"garbage", [](const std::string& path) { WriteBytes(path, std::string(3000, 'x')); }, false, false},
        {"garbage with its -wal", [](const std::string& path) {
             WriteBytes(path, std::string(5000, 'y'));
             WriteBytes(path + "-wal", std::string(700, 'w'));
         }, false, true},
        {"truncated database", [](const std::string& path) {
             {
                 SettingsStore store;
                 store.Open(path);
                 // About 60 kB of values spread the database over many pages, so cutting the file
                 // in half loses part of them. The scope closes the store before the size is
                 // taken.
                 for (int i = 0; i < 200; ++i) store.SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
             }
             fs::resize_file(path, fs::file_size(path) / 2);
         }, false, false},
        {"a folder in its place", [](const std::string& path) {
             fs::create_directories(path);
             WriteBytes(fs::path(path) / "inside", "kept");
         }, true, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("settings.db");
        c.spoil(path);
        // Taken before the store opens the path, to prove later that the file was moved unchanged.
        const std::string bytes = c.folder ? std::string() : ReadBytes(path);
        const std::string walBytes = c.wal ? ReadBytes(path + "-wal") : std::string();
        {
            LogCount log;
            SettingsStore store;
            EXPECT_TRUE(store.Open(path));
            EXPECT_TRUE(store.IsSaving());
            store.SetInt("n", 5);
            const std::vector<fs::path> aside = KeptAside(dir);
            ASSERT_EQ(aside.size(), 1u);
            // The notice names the kept file so that it can be found again, and taking it clears
            // it: the second call gives nothing.
            const std::string notice = store.TakeNotice();
            EXPECT_NE(notice.find(aside[0].filename().string()), std::string::npos) << notice;
            EXPECT_EQ(store.TakeNotice(), "");
            EXPECT_EQ(log.lines, 1);
            EXPECT_EQ(c.folder ? ReadBytes(aside[0] / "inside") : ReadBytes(aside[0]), c.folder ? "kept" : bytes);
            if (c.wal) {
                EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), walBytes);
            }
        }
        // The replacement must be an ordinary database: it keeps the value written to it and opens
        // the next time without a notice.
        SettingsStore reopened;
        ASSERT_TRUE(reopened.Open(path));
        EXPECT_EQ(reopened.GetInt("n"), 5);
        EXPECT_EQ(reopened.TakeNotice(), "");
    }
}

TEST(SettingsStore, AFileKeptAsideIsNeverOverwritten)
{
    TempDir dir;
    const std::string path = dir.File("settings.db");
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        // Each round uses another letter, so the three kept files differ and an overwritten one
        // would show as a missing content.
        WriteBytes(path, std::string(2000, garbage[0]) + garbage);
        SettingsStore store;
        EXPECT_TRUE(store.Open(path));
        store.Close();
        // Clears away the fresh database so that the next round can put garbage in its place. Its
        // companions go too, or the garbage would start out beside another database's log.
        fs::remove(path);
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
    }
    const std::vector<fs::path> aside = KeptAside(dir);
    ASSERT_EQ(aside.size(), 3u);                      // three starts within a second or two: each its own name
    std::set<std::string> contents;
    for (const fs::path& p : aside) contents.insert(ReadBytes(p));
    EXPECT_EQ(contents.size(), 3u);
}

// The stored profile is read from a folder or file the game may not write; what the session writes stays in
// memory, where reads find it, and the player hears once that progress is not being saved.
TEST(SettingsStore, AStoreThatCannotBeWrittenIsReadAndKeepsWritesInMemory)
{
    struct Case { const char* name; fs::perms folder, file; bool crashed; };
    const fs::perms rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                         fs::perms::others_read | fs::perms::others_exec;
    const fs::perms r = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // The folder matters as well as the file, because SQLite creates its -wal and -shm files
    // there. In the second row the profile may exist only in the -wal, so ignoring that file would
    // lose it.
    const Case CASES[] = {
        {"read-only folder", rx, r | fs::perms::owner_write, false},
        {"read-only folder after a crash (the -wal holds the profile)", rx, r | fs::perms::owner_write, true},
        {"read-only file", fs::perms::all, r, false},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("settings.db");
        if (c.crashed) {
            InChild([&](auto&) {
                SettingsStore store;
                store.Open(path);
                store.SetString("profiles", "stored");
                store.SetString("device", "d");
                // Dying with the store open skips the close that would fold the -wal into the
                // database, which is the state this row needs. The error InChild reports for a
                // killed child is expected here and not looked at.
                kill(getpid(), SIGKILL);
            });
            ASSERT_TRUE(fs::exists(path + "-wal"));
        } else {
            MakeStore(path);
        }
        fs::permissions(path, c.file);
        fs::permissions(dir.Path(), c.folder);

        std::map<std::string, std::string> seen = InChild([&](std::map<std::string, std::string>& report) {
            BecomeUnprivileged();
            LogCount log;
            SettingsStore store;
            report["opened"] = std::to_string(store.Open(path));
            report["profile"] = store.GetString("profiles");
            report["saving"] = std::to_string(store.IsSaving());
            store.SetString("profiles", "played");
            store.SetInt("n", 7);
            store.DeleteKey("device");
            // Read back after two writes and a delete, none of which can reach the file:
            // "played,7,0" means that memory answers for all three, the deleted key included.
            report["after"] = store.GetString("profiles") + "," + std::to_string(store.GetInt("n")) + "," +
                              std::to_string(store.HasKey("device"));
            report["flushed"] = std::to_string(store.Flush());
            report["notice"] = store.TakeNotice();
            report["again"] = store.TakeNotice();
            report["logs"] = std::to_string(log.lines);
        });
        // Write permission is given back so that the folder can be cleared and the check below can
        // open the database normally.
        fs::permissions(dir.Path(), fs::perms::all);
        fs::permissions(path, r | fs::perms::owner_write);

        EXPECT_EQ(seen["error"], "");
        EXPECT_EQ(seen["opened"], "1");
        EXPECT_EQ(seen["profile"], "stored");
        EXPECT_EQ(seen["saving"], "0");
        EXPECT_EQ(seen["after"], "played,7,0");
        // Flush answers whether everything has landed, and here nothing can.
        EXPECT_EQ(seen["flushed"], "0");
        EXPECT_NE(seen["notice"].find("not being saved"), std::string::npos) << seen["notice"];
        EXPECT_EQ(seen["again"], "");
        // Three changes and a flush fail, but only one line is logged; a line for each attempt
        // would flood the log.
        EXPECT_EQ(seen["logs"], "1");
        EXPECT_TRUE(KeptAside(dir).empty());          // a file it cannot write is no damaged file
        SettingsStore check;
        ASSERT_TRUE(check.Open(path));
        // The file still holds the old values, so what was changed in the session never reached
        // it.
        EXPECT_EQ(check.GetString("profiles"), "stored");
        EXPECT_EQ(check.GetString("device"), "d");
    }
}

// A disk that refuses the write (here: the process may not grow a file): the values stay readable in memory, the
// player hears once, and they land when the disk takes them again.
TEST(SettingsStore, AFailedWriteKeepsTheValuesAndLandsThemLater)
{
    TempDir dir;
    const std::string path = dir.File("settings.db");
    MakeStore(path);
    const std::string big(256 * 1024, 'p');
    std::map<std::string, std::string> seen = InChild([&](std::map<std::string, std::string>& report) {
        // Going over the file size limit raises SIGXFSZ, which by default ends the process. Once
        // it is ignored, the write fails with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        SettingsStore store;
        report["opened"] = std::to_string(store.Open(path));
        // Starts counting after the store has opened, so the one line expected comes from the
        // failed writes.
        LogCount log;
        // Only the soft limit drops to zero. The hard limit stays unlimited, so the process may
        // raise the soft one again further down. The limit holds for the child alone.
        const rlimit none{0, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &none);
        store.SetString("profiles", big);
        store.SetInt("n", 3);
        report["saving"] = std::to_string(store.IsSaving());
        report["read"] = std::to_string(store.GetString("profiles") == big) + "," + std::to_string(store.GetInt("n"));
        report["notice"] = store.TakeNotice();
        report["again"] = store.TakeNotice();
        report["logs"] = std::to_string(log.lines);
        const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &unlimited);
        // With the limit lifted, one flush lands both waiting values and the store counts as
        // saving again.
        report["flushed"] = std::to_string(store.Flush());
        report["saving again"] = std::to_string(store.IsSaving());
    });
    EXPECT_EQ(seen["error"], "");
    EXPECT_EQ(seen["opened"], "1");
    EXPECT_EQ(seen["saving"], "0");
    EXPECT_EQ(seen["read"], "1,3");
    EXPECT_NE(seen["notice"].find("not being saved"), std::string::npos) << seen["notice"];
    EXPECT_EQ(seen["again"], "");
    EXPECT_EQ(seen["logs"], "1");
    EXPECT_EQ(seen["flushed"], "1");
    EXPECT_EQ(seen["saving again"], "1");
    SettingsStore check;
    ASSERT_TRUE(check.Open(path));
    // Compared inside EXPECT_TRUE, so a failure does not print 256 KiB of text.
    EXPECT_TRUE(check.GetString("profiles") == big);
    EXPECT_EQ(check.GetInt("n"), 3);
}

// Another process holds the write lock: writes return at once and wait in memory, where reads find them, and
// they land, in order, on whichever comes first after the lock goes.
TEST(SettingsStore, WritesToALockedDatabaseWaitInMemoryAndLandLater)
{
    // The last member is the event that should land the waiting writes, a different way in for
    // each of the first three rows.
    struct Case { const char* name; bool lockBeforeOpen; std::function<void()> land; };
    const Case CASES[] = {
        {"a later write", false, [] { SettingsStore::Default().SetInt("later", 1); }},
        {"the per-frame flush", false, [] { SettingsStore::FlushDefault(); }},
        {"closing", false, [] { SettingsStore::CloseDefault(); }},
        {"a later write, opened while locked", true, [] { SettingsStore::Default().SetInt("later", 1); }},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string path = dir.File("settings.db");
        MakeStore(path);
        sqlite3* other = nullptr;                     // the other process's connection
        ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, although nothing is written. Other
        // connections can then read but not write.
        const auto lock = [other] { return sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); };
        if (c.lockBeforeOpen) {
            ASSERT_EQ(lock(), SQLITE_OK);
        }
        // The path is set before Default() is called, and all later calls to Default() work on
        // this same store.
        SettingsStore::UseFile(path);
        SettingsStore& store = SettingsStore::Default();
        EXPECT_EQ(store.GetString("profiles"), "stored");
        if (!c.lockBeforeOpen) {
            ASSERT_EQ(lock(), SQLITE_OK);
        }

        for (int i = 1; i <= 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            // The same key is written three times while the lock is held; 3 must win both in
            // memory and later in the file.
            store.SetInt("count", i);
            // Far above a write's real cost and far below the two seconds a write used to wait.
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
        }
        store.DeleteKey("device");
        store.SetString("profiles", "played");
        // A flush against the lock changes nothing: the writes stay pending, and the store neither
        // gives them up nor raises a notice.
        SettingsStore::FlushDefault();
        EXPECT_TRUE(store.HasPendingWrites());
        EXPECT_EQ(store.GetInt("count"), 3);
        EXPECT_FALSE(store.HasKey("device"));
        EXPECT_TRUE(store.IsSaving());                 // busy for now is not lost
        EXPECT_EQ(store.TakeNotice(), "");

        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
        c.land();
        // A second store sees only what is in the file, so these values prove that the writes
        // landed and that the last one for each key came last.
        SettingsStore check;
        ASSERT_TRUE(check.Open(path));
        EXPECT_EQ(check.GetInt("count"), 3);
        EXPECT_EQ(check.GetString("profiles"), "played");
        EXPECT_FALSE(check.HasKey("device"));
        // The default store outlives the loop's scope, so it is closed before the next row points
        // it at another file. In the row about closing this is the second call, which must do no
        // harm.
        SettingsStore::CloseDefault();
    }
}

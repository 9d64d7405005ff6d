// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Replacing a whole file: what lands at the target (content, mode, links), what is left
// when a step fails (the old file byte for byte, no temporary file), and two writers or a
// killed run meeting on the temporary file's fixed name.
#include "platform/file_replacement.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program_run.h"

namespace nutrimap {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// Compares file contents without printing pages of bytes when they differ.
::testing::AssertionResult SameBytes(const std::string& got, const std::string& expected) {
  if (got == expected) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < expected.size() && got[at] == expected[at]) ++at;
  return ::testing::AssertionFailure()
         << got.size() << " bytes where " << expected.size()
         << " were expected, first differing at " << at << ": \"" << got.substr(at, 20) << "\"";
}

void Replace(const std::string& target, const std::string& bytes,
             FileReplacement::Existing existing = FileReplacement::Existing::Replace,
             const FileCalls& calls = {}, const TargetChecks& checks = {}) {
  FileReplacement replacement(target, existing, calls, checks);
  replacement.Write(bytes);
  replacement.Commit();
}

// Expects a FileReplaceError with this errno from the call; gives its message.
template <typename Call>
std::string FailureOf(Call call, int error) {
  try {
    call();
  } catch (const FileReplaceError& failure) {
    EXPECT_EQ(failure.error, error) << failure.what();
    return failure.what();
  }
  ADD_FAILURE() << "no FileReplaceError";
  return "";
}

// Sets the umask for one test and puts the old one back.
class Umask {
 public:
  explicit Umask(mode_t mask) : old_(::umask(mask)) {}
  ~Umask() { ::umask(old_); }

 private:
  mode_t old_;
};

// Injected system calls: each fails, with this errno, while its count lasts.
int gFailWrites = 0, gFailFsyncs = 0, gFailRenames = 0, gFailLinks = 0;
int gError = EIO;
int gLinks = 0;                // links made
const char* gRacer = nullptr;  // a file the rename makes appear at the target just before it
// What another program does to the folder just before the first rename, once.
void (*gChange)(int folder, const char* target) = nullptr;

// True, once, for each failure still due.
bool Due(int& failures) {
  if (failures <= 0) return false;
  --failures;
  return true;
}

ssize_t InjectedWrite(int fd, const void* data, size_t length) {
  if (Due(gFailWrites)) {
    // Half a buffer goes out before the device fails, as on a disk that fills up.
    if (length > 1 && ::write(fd, data, length / 2) < 0) return -1;
    errno = gError;
    return -1;
  }
  return ::write(fd, data, length);
}
int InjectedFsync(int fd) {
  if (Due(gFailFsyncs)) {
    errno = gError;
    return -1;
  }
  return ::fsync(fd);
}
int InjectedRename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  if (gChange != nullptr) {
    gChange(toFolder, to);
    gChange = nullptr;
  }
  if (gRacer != nullptr) {
    const int fd = ::openat(toFolder, to, O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd >= 0 && ::write(fd, gRacer, std::strlen(gRacer)) >= 0) ::close(fd);
  }
  if (Due(gFailRenames)) {
    errno = gError;
    return -1;
  }
  return ::renameat2(fromFolder, from, toFolder, to, flags);
}
// A file system without rename flags: every flagged rename fails with EINVAL.
int FlaglessRename(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
  if (gChange != nullptr) {
    gChange(toFolder, to);
    gChange = nullptr;
  }
  if (flags != 0) {
    errno = EINVAL;
    return -1;
  }
  return ::renameat(fromFolder, from, toFolder, to);
}
int InjectedLink(int fromFolder, const char* from, int toFolder, const char* to) {
  if (Due(gFailLinks)) {
    errno = gError;
    return -1;
  }
  ++gLinks;
  return ::linkat(fromFolder, from, toFolder, to, 0);
}

const FileCalls kInjected{InjectedWrite, InjectedFsync, InjectedRename, InjectedLink};

class FileReplacementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gFailWrites = gFailFsyncs = gFailRenames = gFailLinks = gLinks = 0;
    gError = EIO;
    gRacer = nullptr;
    gChange = nullptr;
  }
  std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }
  TempFolder folder_;
};

TEST_F(FileReplacementTest, ANewFileGetsTheUmasksModeAndAReplacedOneKeepsItsOwn) {
  struct Case {
    const char* what;
    mode_t umask;
    std::optional<mode_t> old;    // the target's mode before, when it exists
    std::optional<mode_t> stale;  // a ".NUTRDB.new" left by a killed run, with its mode
    mode_t expected;
  };
  const Case cases[] = {
      {"new file", 022, {}, {}, 0644},
      {"new file, private umask", 077, {}, {}, 0600},
      {"new file over a stale temporary file", 022, {}, 0600, 0644},
      {"private file replaced", 022, 0600, {}, 0600},
      {"group-writable file replaced under a private umask", 077, 0664, {}, 0664},
      {"executable replaced over a stale temporary file", 022, 0755, 0640, 0755},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const fs::path target = folder.path() / "NUTRDB";
    if (c.old) {
      folder.Write("NUTRDB", "old");
      fs::permissions(target, static_cast<fs::perms>(*c.old));
    }
    if (c.stale) {
      folder.Write(".NUTRDB.new", "left by a killed run, longer than the new content");
      fs::permissions(folder.path() / ".NUTRDB.new", static_cast<fs::perms>(*c.stale));
    }
    const Umask mask(c.umask);
    Replace(target.string(), "new");
    EXPECT_EQ(folder.Read("NUTRDB"), "new") << c.what;
    EXPECT_EQ(ModeOf(target), c.expected) << c.what;
    EXPECT_EQ(NamesIn(folder.path()), std::vector<std::string>{"NUTRDB"}) << c.what;
  }
}

TEST_F(FileReplacementTest, RefuseLeavesAnExistingTargetAloneHoweverLateItAppears) {
  using Existing = FileReplacement::Existing;
  const std::string target = Path("NUTRDB");

  folder_.Write("NUTRDB", "the user's file");
  EXPECT_EQ(FailureOf([&] { Replace(target, "new", Existing::Refuse); }, EEXIST),
            target + ": File exists");
  EXPECT_EQ(folder_.Read("NUTRDB"), "the user's file");

  // Appearing after the start, before the commit.
  fs::remove(target);
  {
    FileReplacement replacement(target, Existing::Refuse);
    replacement.Write("new");
    folder_.Write("NUTRDB", "made meanwhile");
    FailureOf([&] { replacement.Commit(); }, EEXIST);
  }
  EXPECT_EQ(folder_.Read("NUTRDB"), "made meanwhile");

  // Appearing between the last look and the rename: the rename itself refuses.
  fs::remove(target);
  gRacer = "made at the last instant";
  FailureOf([&] { Replace(target, "new", Existing::Refuse, kInjected); }, EEXIST);
  EXPECT_EQ(folder_.Read("NUTRDB"), "made at the last instant");
  EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"NUTRDB"});
}

TEST_F(FileReplacementTest, WithoutRenameFlagsALinkStandsInAndItsRefusalIsReported) {
  using Existing = FileReplacement::Existing;
  const std::string target = Path("NUTRDB");
  FileCalls flagless = kInjected;
  flagless.rename = FlaglessRename;

  Replace(target, "new", Existing::Refuse, flagless);
  EXPECT_EQ(gLinks, 1);
  EXPECT_EQ(folder_.Read("NUTRDB"), "new");
  EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"NUTRDB"});

  // The link refuses an existing name as the flag does.
  FailureOf([&] { Replace(target, "newer", Existing::Refuse, flagless); }, EEXIST);
  EXPECT_EQ(folder_.Read("NUTRDB"), "new");

  // A file system that permits neither (FAT refuses hard links).
  fs::remove(target);
  gFailLinks = 1;
  gError = EPERM;
  EXPECT_EQ(FailureOf([&] { Replace(target, "new", Existing::Refuse, flagless); }, EPERM),
            target + ": Operation not permitted");
  EXPECT_TRUE(NamesIn(folder_.path()).empty());

  // Replacing never needs a link.
  folder_.Write("NUTRDB", "old");
  gLinks = 0;
  Replace(target, "new", Existing::Replace, flagless);
  EXPECT_EQ(gLinks, 0);
  EXPECT_EQ(folder_.Read("NUTRDB"), "new");
}

TEST_F(FileReplacementTest, AFailingStepLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* what;
    int* failures;
    int error;
  };
  const Case cases[] = {
      {"disk full while writing", &gFailWrites, ENOSPC},
      {"device failing while writing", &gFailWrites, EIO},
      {"flush to disk failing", &gFailFsyncs, EIO},
      {"rename failing", &gFailRenames, EXDEV},
  };
  // More than one buffer, so a write fails in the middle of the content.
  const std::string content(200000, 'n');
  for (const Case& c : cases) {
    SetUp();
    folder_.Write("NUTRDB", "the old food file");
    *c.failures = 1;
    gError = c.error;
    const std::string message = FailureOf(
        [&] { Replace(Path("NUTRDB"), content, FileReplacement::Existing::Replace, kInjected); },
        c.error);
    EXPECT_EQ(message, Path("NUTRDB") + ": " + std::strerror(c.error)) << c.what;
    EXPECT_TRUE(SameBytes(folder_.Read("NUTRDB"), "the old food file")) << c.what;
    EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"NUTRDB"}) << c.what;
  }
}

TEST_F(FileReplacementTest, AfterAFailureNoLaterCommitPutsTheFileInPlace) {
  // A second fsync can succeed where the first lost pages, and a write retried after a
  // partial one would repeat bytes: neither may reach the target.
  folder_.Write("NUTRDB", "old");
  for (int* failures : {&gFailFsyncs, &gFailWrites}) {
    *failures = 1;
    FileReplacement replacement(Path("NUTRDB"), FileReplacement::Existing::Replace, kInjected);
    try {
      replacement.Write(std::string(100000, 'n'));
      replacement.Write("end");
      replacement.Commit();
      ADD_FAILURE() << "the first commit passed";
    } catch (const FileReplaceError&) {
    }
    FailureOf([&] { replacement.Commit(); }, gError);
    FailureOf([&] { replacement.Write("more"); }, gError);
    EXPECT_TRUE(SameBytes(folder_.Read("NUTRDB"), "old"));
  }
}

TEST_F(FileReplacementTest, ASecondReplacementOfTheSameTargetIsRefusedWhileOneIsOpen) {
  folder_.Write("NUTRDB", "old");
  FileReplacement first(Path("NUTRDB"));
  first.Write("from the first");
  // Named as a lock's holder is: here the writer is this very process.
  EXPECT_EQ(
      FailureOf([&] { FileReplacement second(Path("NUTRDB")); }, EBUSY),
      Path("NUTRDB") + " is in use by this program (process " + std::to_string(::getpid()) + ")");
  // Through a link to it as well: the same file is meant.
  fs::create_symlink("NUTRDB", folder_.path() / "LINK");
  FailureOf([&] { FileReplacement viaLink(Path("LINK")); }, EBUSY);
  first.Write(" only");
  first.Commit();
  EXPECT_EQ(folder_.Read("NUTRDB"), "from the first only");
  EXPECT_EQ(NamesIn(folder_.path()), (std::vector<std::string>{"LINK", "NUTRDB"}));
}

// Between the check and the commit another program puts something else under the name: the
// commit finds that the name no longer leads to the file it checked, puts back what it found
// and refuses, with the exchange of names or without it; the food file a link leads to is
// never touched.
TEST_F(FileReplacementTest, ANameChangedAfterTheCheckIsLeftAsItWasFound) {
  struct Case {
    const char* what;
    void (*change)(int folder, const char* target);
    bool exchange;  // the file system exchanges names
    std::function<void(const TempFolder&)> found;
  };
  const auto linked = [](int folder, const char* target) {
    ::unlinkat(folder, target, 0);
    ASSERT_EQ(::symlinkat("NUTRDB", folder, target), 0);
  };
  const auto other = [](int folder, const char* target) {
    ::unlinkat(folder, target, 0);
    const int fd = ::openat(folder, target, O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "someone's", 9), 9);
    ::close(fd);
  };
  const auto removed = [](int folder, const char* target) { ::unlinkat(folder, target, 0); };
  const auto isLink = [](const TempFolder& f) { EXPECT_TRUE(fs::is_symlink(f.path() / "OUT")); };
  const auto isOther = [](const TempFolder& f) { EXPECT_EQ(f.Read("OUT"), "someone's"); };
  const auto isGone = [](const TempFolder& f) { EXPECT_FALSE(fs::exists(f.path() / "OUT")); };
  const Case cases[] = {
      {"made a link to NUTRDB", linked, true, isLink},
      {"made a link to NUTRDB, no exchange", linked, false, isLink},
      {"replaced by another file", other, true, isOther},
      {"replaced by another file, no exchange", other, false, isOther},
      {"removed", removed, true, isGone},
      {"removed, no exchange", removed, false, isGone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    folder.Write("NUTRDB", "the foods");
    folder.Write("OUT", "checked");
    FileCalls calls = kInjected;
    if (!c.exchange) calls.rename = FlaglessRename;
    gChange = c.change;
    {
      FileReplacement replacement((folder.path() / "OUT").string(),
                                  FileReplacement::Existing::Replace, calls);
      replacement.Write("new");
      const std::string message = FailureOf([&] { replacement.Commit(); }, ESTALE);
      EXPECT_NE(message.find("another program changed the name"), std::string::npos);
    }
    EXPECT_EQ(folder.Read("NUTRDB"), "the foods");
    c.found(folder);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / ".OUT.new")));
  }
}

// A program replacing the file it holds open: anything else at the name is refused.
TEST_F(FileReplacementTest, AnExpectedFileMustStillBeTheOneTheNameLeadsTo) {
  folder_.Write("NUTRDB", "held");
  const int held = ::open(Path("NUTRDB").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  TargetChecks checks;
  checks.expected = held;
  Replace(Path("NUTRDB"), "changed", FileReplacement::Existing::Replace, {}, checks);
  EXPECT_EQ(folder_.Read("NUTRDB"), "changed");
  // The name now leads to the new file, not the one still held.
  FailureOf(
      [&] { Replace(Path("NUTRDB"), "again", FileReplacement::Existing::Replace, {}, checks); },
      ESTALE);
  EXPECT_EQ(folder_.Read("NUTRDB"), "changed");
  ::close(held);
}

TEST_F(FileReplacementTest, AStaleTemporaryFileIsTakenOverAndAnyContentOfItDropped) {
  folder_.Write(".NUTRDB.new", std::string(5000, 'x'));
  FileReplacement replacement(Path("NUTRDB"));
  replacement.Write("fresh");
  replacement.Commit();
  EXPECT_EQ(folder_.Read("NUTRDB"), "fresh");
  EXPECT_EQ(NamesIn(folder_.path()), std::vector<std::string>{"NUTRDB"});
}

TEST_F(FileReplacementTest, ALinkedTargetIsReplacedWhereItPointsAndStaysALink) {
  fs::create_directory(folder_.path() / "data");
  folder_.Write("data/NUTRDB", "old");
  fs::permissions(folder_.path() / "data/NUTRDB", static_cast<fs::perms>(0600));
  // A relative link counts from its own folder; a chain of two.
  fs::create_symlink("data/NUTRDB", folder_.path() / "first");
  fs::create_symlink(folder_.path() / "first", folder_.path() / "NUTRDB");

  FileReplacement replacement(Path("NUTRDB"));
  EXPECT_EQ(replacement.ResolvedTarget(), Path("data/NUTRDB"));
  replacement.Write("new");
  replacement.Commit();
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "NUTRDB"));
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "first"));
  EXPECT_EQ(folder_.Read("data/NUTRDB"), "new");
  EXPECT_EQ(ModeOf(folder_.path() / "data/NUTRDB"), 0600u);
  EXPECT_EQ(NamesIn(folder_.path() / "data"), std::vector<std::string>{"NUTRDB"});

  // A link to a file not there yet makes that file.
  fs::create_symlink("data/LATER", folder_.path() / "dangling");
  Replace(Path("dangling"), "made");
  EXPECT_TRUE(fs::is_symlink(folder_.path() / "dangling"));
  EXPECT_EQ(folder_.Read("data/LATER"), "made");
}

TEST_F(FileReplacementTest, TargetsThatAreNoFileAreRefusedBeforeAnythingIsMade) {
  fs::create_symlink("loop-b", folder_.path() / "loop-a");
  fs::create_symlink("loop-a", folder_.path() / "loop-b");
  fs::create_directory(folder_.path() / "folder");
  ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0644), 0);
  struct Case {
    std::string target;
    int error;
    std::string message;
  };
  const Case cases[] = {
      {Path("loop-a"), ELOOP, Path("loop-a") + ": Too many levels of symbolic links"},
      {Path("folder"), EISDIR, Path("folder") + ": Is a directory"},
      {Path("folder/"), EISDIR, Path("folder/") + ": Is a directory"},
      {Path("pipe"), EINVAL, Path("pipe") + ": a named pipe, not a plain file"},
      {Path("missing/NUTRDB"), ENOENT, Path("missing/NUTRDB") + ": No such file or directory"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FailureOf([&] { FileReplacement replacement(c.target); }, c.error), c.message);
    EXPECT_EQ(NamesIn(folder_.path()),
              (std::vector<std::string>{"folder", "loop-a", "loop-b", "pipe"}))
        << c.target;
  }
  EXPECT_TRUE(fs::is_empty(folder_.path() / "folder"));
  EXPECT_TRUE(fs::is_fifo(folder_.path() / "pipe"));
}

TEST_F(FileReplacementTest, CopyFromTakesARangeOfAnotherFileAndFailsOnAShortOne) {
  std::string source;
  for (int i = 0; i < 30000; ++i) source += std::to_string(i % 10);  // across buffer flushes
  folder_.Write("source", source);
  const int fd = ::open(Path("source").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    FileReplacement replacement(Path("NUTRDB"));
    replacement.Write("head|");
    replacement.CopyFrom(fd, 3, 7);
    replacement.Write("|");
    replacement.CopyFrom(fd, 10, 29990);
    replacement.Commit();
  }
  EXPECT_TRUE(SameBytes(folder_.Read("NUTRDB"), "head|3456789|" + source.substr(10)));

  {
    FileReplacement replacement(Path("NUTRDB"));
    EXPECT_EQ(FailureOf([&] { replacement.CopyFrom(fd, 29995, 10); }, EIO),
              Path("NUTRDB") + ": Input/output error");
    FailureOf([&] { replacement.Commit(); }, EIO);
  }
  ::close(fd);
  EXPECT_TRUE(SameBytes(folder_.Read("NUTRDB"), "head|3456789|" + source.substr(10)));
  EXPECT_EQ(NamesIn(folder_.path()), (std::vector<std::string>{"NUTRDB", "source"}));
}

TEST_F(FileReplacementTest, CopyFromKeepsTheHolesOfASparseRangeAsHoles) {
  // 64 MiB of which only three small islands hold data, the last one at the very end; the
  // range copied starts inside the first island.
  constexpr off_t kSize = off_t{64} << 20;
  const int fd = ::open(Path("source").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, kSize), 0);
  const struct {
    off_t at;
    std::string bytes;
  } islands[] = {{100, "FIRST ISLAND"}, {off_t{20} << 20, "MIDDLE"}, {kSize - 3, "END"}};
  for (const auto& island : islands)
    ASSERT_EQ(::pwrite(fd, island.bytes.data(), island.bytes.size(), island.at),
              static_cast<ssize_t>(island.bytes.size()));
  {
    FileReplacement replacement(Path("NUTRDB"));
    replacement.Write("head|");
    replacement.CopyFrom(fd, 106, kSize - 106);
    replacement.Commit();
  }
  ::close(fd);

  struct stat copy {};
  ASSERT_EQ(::stat(Path("NUTRDB").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_size, 5 + kSize - 106);
  EXPECT_LT(copy.st_blocks * 512, 1 << 20) << "the holes were written as data";
  const int copied = ::open(Path("NUTRDB").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(copied, 0);
  const auto at = [&](off_t offset, size_t length) {
    std::string bytes(length, '?');
    EXPECT_EQ(::pread(copied, bytes.data(), length, offset), static_cast<ssize_t>(length));
    return bytes;
  };
  EXPECT_EQ(at(0, 11), "head|ISLAND");
  EXPECT_EQ(at(11, 4), std::string(4, '\0'));
  EXPECT_EQ(at(5 + (off_t{20} << 20) - 106 - 2, 10),
            std::string(2, '\0') + "MIDDLE" + std::string(2, '\0'));
  EXPECT_EQ(at(copy.st_size - 4, 4), std::string(1, '\0') + "END");
  ::close(copied);
}

TEST_F(FileReplacementTest, ARangeEndingInAHoleStillGivesTheWholeLength) {
  const int fd = ::open(Path("source").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, "DATA", 4, 0), 4);
  ASSERT_EQ(::ftruncate(fd, 1 << 20), 0);
  {
    FileReplacement replacement(Path("NUTRDB"));
    replacement.CopyFrom(fd, 0, 1 << 20);
    replacement.Commit();
  }
  ::close(fd);
  const std::string bytes = folder_.Read("NUTRDB");
  EXPECT_TRUE(SameBytes(bytes, "DATA" + std::string((1 << 20) - 4, '\0')));
}

TEST_F(FileReplacementTest, TheDescriptorHandedOverReadsAndWritesTheNewFile) {
  folder_.Write("NUTRDB", "old");
  FileReplacement replacement(Path("NUTRDB"));
  replacement.Write("0123456789");
  EXPECT_EQ(replacement.ReleaseDescriptor(), -1);
  replacement.Commit();
  const int fd = replacement.ReleaseDescriptor();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(replacement.ReleaseDescriptor(), -1);
  ASSERT_EQ(::pwrite(fd, "AB", 2, 4), 2);
  char bytes[10];
  ASSERT_EQ(::pread(fd, bytes, sizeof bytes, 0), 10);
  EXPECT_EQ(std::string(bytes, sizeof bytes), "0123AB6789");
  // No lock of the replacement stays on the file it became.
  const int other = ::open(Path("NUTRDB").c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
  ::close(fd);
  EXPECT_EQ(folder_.Read("NUTRDB"), "0123AB6789");
}

}  // namespace
}  // namespace nutrimap

#include "kit/init.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <system_error>

#include "food/food_file_settings.h"
#include "kit/arguments.h"
#include "platform/bundled_data.h"
#include "platform/file_replacement.h"

namespace nutrimap::kit {
namespace {

constexpr std::string_view kAbout =
    "Makes FOLDER (the current folder when none is named, its parents too when missing) a\n"
    "diet folder: a copy of the bundled food file, 2,400 USDA foods, as FOLDER/NUTRDB. A\n"
    "folder that already has a NUTRDB keeps it; nothing is copied over it. Then start\n"
    "nutrimap in the folder.\n";

int Run(const std::vector<std::string>& args, CommandIo& io);

// Closes a descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

const Command kInit{
    "init",
    "make a diet folder with a copy of the bundled foods",
    "usage: nutrimap-kit init [FOLDER]\n",
    kAbout,
    {},
    "Example:\n"
    "  nutrimap-kit init ~/diets && cd ~/diets && nutrimap\n",
    Run,
    Operands::Folders,
};

int InitFolder(const std::filesystem::path& folder,
               const std::optional<std::filesystem::path>& bundled,
               const std::vector<std::filesystem::path>& searched, CommandIo& io) {
  if (!bundled) {
    std::string where;
    for (const std::filesystem::path& place : searched)
      where += (where.empty() ? "" : ", ") + place.string();
    return Failure(kInit, std::string(BundledFoodFileName),
                   "the bundled food file is not installed (looked in " + where + ")", io);
  }
  const std::filesystem::path target = folder / FoodFileName;
  std::error_code error;
  if (std::filesystem::symlink_status(target, error).type() !=
      std::filesystem::file_type::not_found) {
    return Failure(kInit, target.string(),
                   error ? error.message() : "already exists; nothing was copied", io);
  }
  std::filesystem::create_directories(folder, error);
  if (error) return Failure(kInit, folder.string(), error.message(), io);

  const Descriptor source{::open(bundled->c_str(), O_RDONLY | O_CLOEXEC)};
  struct stat info {};
  if (source.fd < 0 || ::fstat(source.fd, &info) != 0)
    return Failure(kInit, bundled->string(), std::strerror(errno), io);
  try {
    FileReplacement copy(target.string(), FileReplacement::Existing::Refuse);
    copy.CopyFrom(source.fd, 0, info.st_size);
    copy.Commit();
  } catch (const FileReplaceError& failure) {
    // The replacement names the target itself.
    io.err << "nutrimap-kit " << kInit.name << ": " << failure.what() << "\n";
    return kFailed;
  }
  io.out << "made " << target.string() << ", a copy of " << bundled->string() << "\n";
  return kDone;
}

namespace {

int Run(const std::vector<std::string>& args, CommandIo& io) {
  const std::optional<Arguments> given = CommandArguments(kInit, args, 0, 1, io);
  if (!given) return kUsage;
  const std::filesystem::path folder = given->rest.empty() ? "." : given->rest.front();
  const std::vector<std::filesystem::path> searched = BundledDataFolders(RunningProgram());
  return InitFolder(folder, FindBundledFile(BundledFoodFileName, searched), searched, io);
}

}  // namespace
}  // namespace nutrimap::kit

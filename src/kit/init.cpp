// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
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
#include "food/nutrient_table.h"
#include "kit/arguments.h"
#include "platform/bundled_data.h"
#include "platform/descriptor.h"
#include "platform/file_replacement.h"

namespace nutrimap::kit {
namespace {

constexpr std::string_view kAbout =
    "Makes FOLDER (the current folder when none is named, its parents too when missing) a\n"
    "diet folder: a copy of the bundled food file, 2,400 USDA foods, as FOLDER/NUTRDB, and\n"
    "of their nutrient table, as FOLDER/NUTRDB.nutrients. A folder that already has a NUTRDB\n"
    "keeps it (said so, status 0); nothing is copied over it. Then start nutrimap in the\n"
    "folder.\n";

int Run(const std::vector<std::string>& args, CommandIo& io);
std::optional<int> CopyWhole(const std::string& from, const std::string& to,
                             FileReplacement::Existing existing, CommandIo& io);

// Copies the file at from to to through the one safe replacement; the command's status when
// it cannot, the failure said.
std::optional<int> CopyWhole(const std::string& from, const std::string& to,
                             FileReplacement::Existing existing, CommandIo& io) {
  const Descriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (source.get() < 0 || ::fstat(source.get(), &info) != 0)
    return Failure(kInit, from, std::strerror(errno), io);
  try {
    FileReplacement copy(to, existing);
    copy.CopyFrom(source.get(), 0, info.st_size);
    copy.Commit();
  } catch (const FileReplaceError& failure) {
    // The replacement names the target itself.
    io.err << "nutrimap-kit " << kInit.name << ": " << failure.what() << "\n";
    return kFailed;
  }
  return std::nullopt;
}

}  // namespace

// Its one argument, for the completion: a folder.
constexpr Files kOperands[] = {Files::Folder};

const Command kInit{
    "init",
    "make a diet folder with a copy of the bundled foods",
    "usage: nutrimap-kit init [FOLDER]\n",
    kAbout,
    {},
    "Example:\n"
    "  nutrimap-kit init ~/diets && cd ~/diets && nutrimap\n",
    Run,
    kOperands,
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
    // A folder that has its food file is what was asked for: said so and kept as it is, so
    // `nutrimap-kit init ~/diets && nutrimap` works every time. A folder, or a link that
    // leads nowhere, in the food file's place is no food file, and nothing can go there.
    std::error_code unfollowed;  // a link leading nowhere is no food file, not a failure to look
    if (!error && std::filesystem::is_regular_file(target, unfollowed)) {
      io.out << "kept " << target.string() << ", which was already there; nothing was copied\n";
      return kDone;
    }
    return Failure(kInit, target.string(),
                   error ? error.message() : "already exists; nothing was copied", io);
  }
  std::filesystem::create_directories(folder, error);
  if (error) return Failure(kInit, folder.string(), error.message(), io);

  // The bundled nutrient table goes in first, as every writer puts it before its foods; an
  // installation without one gives foods without rows.
  const std::string bundledTable = NutrientTablePath(bundled->string());
  const std::string table = NutrientTablePath(target.string());
  const bool withTable = ::access(bundledTable.c_str(), F_OK) == 0;
  const bool hadTable = ::access(table.c_str(), F_OK) == 0;
  if (withTable)
    if (const auto refused = CopyWhole(bundledTable, table, FileReplacement::Existing::Replace, io))
      return *refused;
  if (const auto refused =
          CopyWhole(bundled->string(), target.string(), FileReplacement::Existing::Refuse, io)) {
    if (withTable && !hadTable) ::unlink(table.c_str());
    return *refused;
  }
  io.out << "made " << target.string() << ", a copy of " << bundled->string() << "\n";
  if (withTable) io.out << "made " << table << ", a copy of " << bundledTable << "\n";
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

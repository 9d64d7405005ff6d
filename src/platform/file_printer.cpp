#include "platform/file_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

#include "platform/write_all.h"
#include "ui/cp437.h"

namespace nutrimap {

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {}

bool FilePrinter::PrintLine(const std::string& cp437) {
  const std::string line = Cp437ToUtf8(cp437) + "\n";
  // Opened for each line, so the file may be looked at, moved or deleted between printouts.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, line.data(), line.size());
  if (::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace nutrimap

#include "platform/file_printer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "ui/cp437.h"

namespace nutrimap {

FilePrinter::FilePrinter(std::string path) : path_(std::move(path)) {}

bool FilePrinter::PrintLine(const std::string& cp437) {
  const std::string line = Cp437ToUtf8(cp437) + "\n";
  // Opened for each line, so the file may be looked at, moved or deleted between printouts.
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  bool ok = true;
  while (done < line.size()) {
    const ssize_t n = ::write(fd, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  return ok;
}

}  // namespace nutrimap

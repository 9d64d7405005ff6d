// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
#include "root_file_modes.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <stdexcept>

namespace nutrimap::testing {
namespace {

constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);

// The raw calls: they change the calling thread alone, where the C library's would change
// every thread of the test program.
bool Capabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capget, &header, data) == 0;
}
bool SetCapabilities(__user_cap_data_struct (&data)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return ::syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

RootObeysFileModes::RootObeysFileModes() {
  __user_cap_data_struct data[2]{};
  if (!Capabilities(data) || (data[0].effective & kOverrides) == 0) return;
  data[0].effective &= ~kOverrides;
  if (!SetCapabilities(data)) throw std::runtime_error("cannot lower this thread's capabilities");
  lowered_ = true;
}

RootObeysFileModes::~RootObeysFileModes() {
  if (!lowered_) return;
  __user_cap_data_struct data[2]{};
  if (!Capabilities(data)) return;
  data[0].effective |= kOverrides & data[0].permitted;
  SetCapabilities(data);
}

}  // namespace nutrimap::testing

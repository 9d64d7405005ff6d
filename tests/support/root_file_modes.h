// SPDX-FileCopyrightText: the NUTRIMAP developers
// SPDX-License-Identifier: MIT
// Root reads and writes whatever the file modes say, so a test run as root cannot meet an
// unreadable file or a write-protected folder. While this object lives, the calling thread
// has no power to override modes (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH leave its effective
// set, its permitted set keeps them) and meets modes as any owner does; they come back with
// its end. For any other user it does nothing: the modes bind already.
#pragma once

namespace nutrimap::testing {

class RootObeysFileModes {
 public:
  RootObeysFileModes();
  ~RootObeysFileModes();
  RootObeysFileModes(const RootObeysFileModes&) = delete;
  RootObeysFileModes& operator=(const RootObeysFileModes&) = delete;

 private:
  bool lowered_ = false;
};

}  // namespace nutrimap::testing

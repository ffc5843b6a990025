// What the tests of a slow CPU's owed telegrams share: how late it is, and how a job of the host is judged.
#pragma once

#include <chrono>

#include "api/download_forms.h"

namespace tq4::test {

// The first job waits this long; what it owes comes that much later, well within its grace.
constexpr std::chrono::milliseconds kFirstWait{300};
constexpr std::chrono::milliseconds kLate = kFirstWait * 2;

inline bool isPush(sim::View pdu) { return pdu.size() > 15 && pdu[1] == 0x07 && (pdu[15] & 0xF0) == 0; }

// A job of the host, told by what it may give: `right` is false where it got what belongs to another job.
struct Job {
  bool succeeded;
  bool right;
};

// A download that failed leaves nothing or all of it in the CPU.
inline Job downloadOnce(const DownloadForm& form) {
  form.forget();
  const bool succeeded = form.send() == kDone;
  const std::optional<sim::Buffer> held = form.held();
  return {succeeded, held ? held == form.whole : !succeeded};
}

}  // namespace tq4::test

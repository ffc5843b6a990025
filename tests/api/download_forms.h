// Every way of downloading into the CPU, each with what the CPU holds of it, for tests that break a download.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "api/services.h"
#include "harness/temp_folder.h"

namespace tq4::test {

struct DownloadForm {
  const char* name;
  std::function<Outcome()> send;
  // None once it is forgotten.
  std::function<std::optional<sim::Buffer>()> held;
  std::function<void()> forget;
  // What the CPU holds after a download that went well.
  std::optional<sim::Buffer> whole;
  // The requests that it sends up to its download's own: a card send reads two lists first.
  unsigned requests = 1;
  // The dialogue of the form before it, with longer length fields.
  bool variant = false;
  // Its wait for each job of the CPU's lasts at least 9 s, whatever the time-out: a block download's, except where the
  // hosted library keeps its own time-outs.
  bool outwaitsAnyTimeout = false;
  // How many of its time-outs it may wait for each job of the CPU's after the first: a card send goes on waiting while
  // the CPU writes its card.
  int waitsForEachJob = 1;
};

// The CPU's jobs by which it pulls a download, counted from 0.
inline sim::PduPredicate cpuJob(int skip = 0) {
  return [skip](sim::View pdu) mutable { return pdu.size() > 1 && pdu[1] == 0x01 && skip-- == 0; };
}

// Each form is three parts long, and is downloaded once without fault to learn what the CPU then holds. The CPU is put
// into STOP, as a card send needs.
class DownloadForms {
 public:
  DownloadForms(const Transport& transport, int id, sim::Cpu& cpu);
  DownloadForms(const DownloadForms&) = delete;
  DownloadForms& operator=(const DownloadForms&) = delete;

  [[nodiscard]] std::vector<DownloadForm>& all() { return forms_; }

 private:
  Outcome sendToCard(bool project);

  int id_;
  sim::Cpu& cpu_;
  TempFolder folder_;
  sim::Buffer image_;
  std::string file_;
  std::vector<DownloadForm> forms_;
};

}  // namespace tq4::test

// Arbitrary answers and jobs of the PLC in uploads and downloads, and arbitrary images of SDB 0.
#include <algorithm>
#include <cstdlib>

#include "fuzz/scripted_link.h"
#include "pdu/mpi_parameters.h"
#include "transport/dialog/download.h"
#include "transport/dialog/upload.h"

using namespace tq4;
using namespace tq4::dialog;

namespace {

class CountingLink : public test::ScriptedLink {
 public:
  using ScriptedLink::ScriptedLink;

  // A part sent again, for a job that the PLC repeated, moves no further bytes.
  Outcome sendReply(Bytes pdu) override {
    if (!std::ranges::equal(pdu, lastReply_)) {
      bytesSent += pdu.size() - std::min(pdu.size(), pdu::kPartHeadSize);
      lastReply_.assign(pdu.begin(), pdu.end());
    }
    return ScriptedLink::sendReply(pdu);
  }

  std::size_t bytesSent = 0;

 private:
  std::vector<std::uint8_t> lastReply_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  pdu::S7_MPIParameterAusSDBLesen({data, size});

  FuzzedDataProvider script{data, size};
  const Services none{};
  TMPI_V2Class connection{0, 0, none};
  CountingLink link{connection, script};

  const auto block = hex("30 41 30 30 30 30 37");
  const std::array<std::uint8_t, 13> lengths{};
  std::vector<std::uint8_t> bytes(script.ConsumeIntegralInRange<std::size_t>(0, 700));
  ErrorWord error = 0;

  // What passes for a success has moved all the bytes.
  bool whole = false;
  int result = 0;
  if (script.ConsumeBool()) {
    ByteWriter buffer{bytes};
    result = uploadBlock(link, block, {}, buffer, error);
    whole = buffer.ok() && buffer.size() >= pdu::kPartHeadSize;
  } else {
    result = script.ConsumeBool() ? downloadBlock(link, {block, lengths, bytes}, {}, error)
                                  : downloadProgram(link, bytes, {}, {.furtherJobs = kCardTries}, error);
    whole = link.bytesSent == bytes.size();
  }
  if (result == 0 && error == 0 && !whole) {
    std::abort();
  }
  return 0;
}

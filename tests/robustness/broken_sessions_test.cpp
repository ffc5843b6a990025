// One mishap strikes each telegram of a session in turn. Every call must then give an error or the right data, and a
// new connect must work. The mishaps are those that the protocols can detect, which a changed value on TCP is not.
#include <gtest/gtest.h>

#include <atomic>

#include "harness/rigs/gateway_rig.h"
#include "harness/rigs/hosted_rigs.h"
#include "harness/rigs/iso_rig.h"
#include "harness/rigs/serial_rig.h"
#include "robustness/descriptors.h"
#include "robustness/haste.h"
#include "robustness/session.h"
#include "tq4/mpi_v2.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using sim::Rewrite;
using std::chrono::milliseconds;

// Aims a mishap at the telegram that comes after `skip` others. What it returns is asked after the session.
using HasStruck = std::function<bool()>;
using Aim = std::function<HasStruck(Station& station, std::size_t skip)>;

struct Sweep {
  Transport transport;
  std::string mishap;
  Aim aim;
  // The telegrams that it takes on.
  std::size_t first;
  std::size_t stride;
};

void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweep.transport.name << '_' << sweep.mishap; }

// ---- Where a telegram can be caught

using Catch = std::function<void(Station& station, std::size_t skip, Rewrite change)>;

template <class KindOfRig>
KindOfRig& rigOf(Station& station) {
  return dynamic_cast<KindOfRig&>(station.rig());
}

Catch pdus(const sim::Fault& fault = {}) {
  return [fault](Station& station, std::size_t skip, Rewrite change) {
    sim::Fault changing = fault;
    changing.rewritePdu = std::move(change);
    station.cpu.inject(changing, skip);
  };
}

void isoFrames(Station& station, std::size_t skip, Rewrite change) {
  if (skip == 0) {
    rigOf<IsoRig>(station).server.rewriteNextConfirm(std::move(change));
  } else {
    station.cpu.inject(sim::fault::rewriteFrame(std::move(change)), skip - 1);
  }
}

void gatewayMessages(Station& station, std::size_t skip, Rewrite change) {
  rigOf<GatewayRig>(station).gateway.rewriteMessage(skip, std::move(change));
}

// Before they are framed, so with a right check byte.
void adapterTelegrams(Station& station, std::size_t skip, Rewrite change) {
  rigOf<SerialRig>(station).adapter.rewriteTelegram(skip, std::move(change));
}

// Frames and handshake bytes.
void adapterLine(Station& station, std::size_t skip, Rewrite change) {
  rigOf<SerialRig>(station).adapter.rewriteTransmission(skip, std::move(change));
}

Aim at(
    const Catch& telegrams, const Rewrite& damage = [](Buffer&) {}) {
  return [=](Station& station, std::size_t skip) {
    const auto struck = std::make_shared<std::atomic<bool>>(false);
    telegrams(station, skip, [=](Buffer& telegram) {
      *struck = true;
      damage(telegram);
    });
    return [struck] { return struck->load(); };
  };
}

HasStruck failingCall(Station& station, std::size_t skip) {
  auto* brenta = dynamic_cast<BrentaRig*>(&station.rig());
  sim::CallServer& calls = brenta != nullptr ? brenta->server.calls() : rigOf<S7OnlineRig>(station).driver.calls();
  calls.takeCalls();
  calls.fail("", static_cast<int>(skip));
  return [&calls, skip] {
    calls.forgive();
    return calls.takeCalls().size() > skip;
  };
}

// ---- What can happen to it

void lose(Buffer& telegram) { telegram.clear(); }
void halve(Buffer& telegram) { telegram.resize(telegram.size() / 2); }
void clip(Buffer& telegram) { telegram.pop_back(); }
void garbleMiddle(Buffer& telegram) { telegram[telegram.size() / 2] ^= 0x04; }

Rewrite garble(std::size_t offset, std::uint8_t bits) {
  return [=](Buffer& telegram) {
    if (offset < telegram.size()) {
      telegram[offset] ^= bits;
    }
  };
}

constexpr std::size_t kParameterLengthAt = 6;
constexpr std::size_t kDataLengthAt = 8;

// The header agrees; the lengths inside the data part do not.
void shortenData(Buffer& pdu) {
  const std::size_t length = sim::wordAt(pdu, kDataLengthAt);
  const std::size_t missing = std::min<std::size_t>(length, 4);
  sim::setWord(pdu, kDataLengthAt, length - missing);
  pdu.resize(pdu.size() - missing);
}

// The length with which the first item of the data part begins.
void garbleItemLength(Buffer& pdu) {
  const std::size_t length = sim::wordAt(pdu, kDataLengthAt);
  garble(pdu.size() - length + 3, 0x08)(pdu);
}

// ---- The table

using Mishaps = std::vector<std::pair<std::string, Aim>>;

Mishaps mishapsOfPdus() {
  return {{"PduDropped", at(pdus(sim::fault::drop()))},
          {"PduLate", at(pdus(sim::fault::holdUntilNextRequest()))},
          {"ConnectionClosed", at(pdus(sim::fault::closeConnection()))},
          {"PduHalved", at(pdus(), halve)},
          {"PduClipped", at(pdus(), clip)},
          {"DataShortened", at(pdus(), shortenData)},
          {"ItemLengthGarbled", at(pdus(), garbleItemLength)},
          {"PduTypeGarbled", at(pdus(), garble(1, 0x04))},
          {"ParameterLengthGarbled", at(pdus(), garble(kParameterLengthAt + 1, 0x02))},
          {"DataLengthGarbled", at(pdus(), garble(kDataLengthAt + 1, 0x04))}};
}

Mishaps mishapsOfFrames(const Catch& frames, std::size_t lengthAt, std::size_t kindAt) {
  return {{"FrameLost", at(frames, lose)},
          {"FrameHalved", at(frames, halve)},
          {"FrameLengthGarbled", at(frames, garble(lengthAt, 0x04))},
          {"FrameKindGarbled", at(frames, garble(kindAt, 0x10))}};
}

Mishaps mishapsOfLink(const Transport& transport) {
  switch (transport.kind) {
    case TQ4_ISO_ON_TCP: return mishapsOfFrames(isoFrames, 3, 5);
    case TQ4_NETLINK: return mishapsOfFrames(gatewayMessages, 2, 4);
    case TQ4_NETLINK_PRO: return mishapsOfFrames(gatewayMessages, 1, 2);
    case TQ4_PC_ADAPTER:
      return {{"TelegramHalved", at(adapterTelegrams, halve)},
              {"TelegramKindGarbled", at(adapterTelegrams, garble(4, 0x01))},
              {"TransmissionHalved", at(adapterLine, halve)},
              {"TransmissionGarbled", at(adapterLine, garbleMiddle)}};
    default: return {{"CallFailed", failingCall}};
  }
}

std::vector<Sweep> sweeps() {
  std::vector<Sweep> all;
  for (const Transport& transport : transports()) {
    for (const auto& mishaps : {mishapsOfPdus(), mishapsOfLink(transport)}) {
      for (const auto& [name, aim] : mishaps) {
        // The serial link has telegrams enough for several tests to share.
        const std::size_t tests = name.starts_with("Transmission") || name.starts_with("Telegram") ? 4 : 1;
        for (std::size_t first = 0; first < tests; ++first) {
          all.push_back({transport, tests == 1 ? name : name + std::to_string(first), aim, first, tests});
        }
      }
    }
  }
  return all;
}

// ---- The sweep

bool connects(Station& station) {
  try {
    station.rig().connect(station.id());
    return true;
  } catch (const std::runtime_error&) {
    return false;
  }
}

// True when every step succeeded. It goes on after one error, as hosts do, but gives a dead link up.
bool runSession(Station& station, const std::vector<Step>& steps) {
  if (!connects(station)) {
    return false;
  }
  int errors = 0;
  for (auto step = steps.begin(); step != steps.end() && errors < 2; ++step) {
    if (const std::optional<Buffer> data = step->run()) {
      EXPECT_EQ(*data, step->rightData) << step->name << " reported success";
    } else {
      ++errors;
    }
  }
  return errors == 0;
}

class BrokenSession : public testing::TestWithParam<Sweep> {};

TEST_P(BrokenSession, GivesErrorsOrRightDataAndConnectsAgain) {
  constexpr milliseconds kHastyTimeout{20};
  const Sweep& sweep = GetParam();
  const std::ptrdiff_t descriptors = openDescriptors();

  std::size_t skip = sweep.first;
  for (milliseconds timeout = kHastyTimeout;;) {
    SCOPED_TRACE("telegram " + std::to_string(skip));
    Station station{sweep.transport};
    station.rig().disconnect(station.id());
    const std::vector<Step> steps = prepareSession(station, sweep.transport);

    std::optional<Haste> haste{std::in_place, station, timeout};
    const HasStruck hasStruck = sweep.aim(station, skip);
    const bool flawless = runSession(station, steps);
    const bool struck = hasStruck();
    station.rig().disconnect(station.id());
    haste.reset();

    if (struck && runSession(station, {steps.front()})) {
      timeout = kHastyTimeout;
      skip += sweep.stride;
    } else if (!struck && flawless) {
      EXPECT_GT(skip, steps.size());
      break;
    } else {
      // On a busy machine the session may time out before it gets to the telegram, or end while the device is still
      // talking. A fault of the library shows with more patience too.
      timeout *= 4;
      ASSERT_LT(timeout, kPatientTimeout) << (struck ? "no new connect works" : "the session fails by itself");
    }
  }
  EXPECT_EQ(openDescriptors(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(All, BrokenSession, testing::ValuesIn(sweeps()), testing::PrintToStringParamName());

}  // namespace
}  // namespace tq4::test

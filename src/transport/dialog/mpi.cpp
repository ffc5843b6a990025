/*
 * Turns a device's complaint text into an error word, and runs the connect handshake through the
 * caller's step functions. Each step after the first request needs both the result and the error
 * word to be 0.
 */
#include "transport/dialog/mpi.h"

namespace tq4::mpi {
namespace {

constexpr ErrorWord kBusNotJoined = 522;
constexpr ErrorWord kAddressAboveHighest = 0x4235;
constexpr ErrorWord kOwnAddressTaken = 0x4265;

constexpr Complaint kComplaints[]{{"0313", kBusNotJoined},
                                  {"0314", kAddressAboveHighest},
                                  {"0315", kOwnAddressTaken},
                                  {"031A", kBusNotJoined},
                                  {"031B", kBusDisturbed}};

}  // namespace

ErrorWord verdictOnIntroduction(Bytes answer, std::span<const Complaint> further) {
  constexpr std::size_t kText = 3;
  constexpr std::string_view kMark = "E=";
  const std::string_view text = asText(ByteReader{answer}.from(kText));
  if (!text.starts_with(kMark)) {
    return 0;
  }
  // The shared table goes first, so its entry wins over one in `further` with the same number.
  // Text after the digits is ignored: "E=0314" gives 0x4235.
  for (const std::span<const Complaint> known : {std::span<const Complaint>{kComplaints}, further}) {
    for (const Complaint& complaint : known) {
      if (text.substr(kMark.size()).starts_with(complaint.number)) {
        return complaint.word;
      }
    }
  }
  return errors::kUnknownIntroductionError;
}

int connect(TMPI_V2Class& connection, CpuLocation location, const ConnectSteps& steps, ErrorWord& error) {
  int result = steps.request(connection, location, error);
  const auto goesOn = [&] { return result == 0 && error == 0; };
  // This first failure's code is dropped and result stays 0, so the error word alone decides
  // whether the request is repeated.
  if (goesOn() && steps.confirm(connection) != 0) {
    steps.leaveBus(connection);
    connection.reintroduce(error);
    if (goesOn()) {
      result = steps.request(connection, location, error);
    }
    if (goesOn()) {
      result = steps.confirm(connection);
    }
  }
  // An error word can end this with result 0, so callers must check both.
  return goesOn() ? steps.setUp(connection, error) : result;
}

}  // namespace tq4::mpi

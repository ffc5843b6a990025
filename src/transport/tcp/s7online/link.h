// PDUs through SIMATIC NET. It hands every request block back when it is done with it: one that sends data as its
// confirmation, one that asks for data with the next PDU in it.
#pragma once

#include <array>
#include <string>

#include "platform/clock.h"
#include "transport/tcp/hosted/link.h"
#include "transport/tcp/s7online/request_block.h"
#include "transport/tcp/s7online/s7online.h"

namespace tq4::s7online {

struct S7OnlineState {
  int S7OnlineHandle = kNoAccessPoint;
  std::string S7OnlineZugangspunkt;
  S7OnlineAnforderungsblock S7OnlineSendeblock;
  // Goes out again, as it came, to ask for the next PDU.
  S7OnlineAnforderungsblock S7OnlineEmpfangsblock;
  std::uint8_t S7OnlineVerbindungsreferenz = 1;
  std::chrono::milliseconds S7OnlineTimeOut{10000};
  // Requests for a PDU that SIMATIC NET still holds although their wait has ended without one. Each PDU is asked for
  // all the same, so a PDU that comes for an old request can turn up where the confirmation of a send is awaited.
  std::size_t receivesHeld = 0;
  // PDUs that came where the confirmation of a send was awaited, oldest first. Each went to a request held from a wait
  // that failed, and may well be the answer to that send: the next receives take them before they ask for more.
  struct Early {
    S7OnlineAnforderungsblock block;
    std::size_t size = 0;
  };
  static constexpr std::size_t kMostEarly = 4;
  std::array<Early, kMostEarly> early{};
  std::size_t earlyCount = 0;
};

// A receive without a time-out waits for as long as SIMATIC NET lets it; one with a time-out polls.
class S7OnlineLink : public hosted::HostedLink {
 public:
  using Block = S7OnlineAnforderungsblock;

  // The error number when the library is not loaded or the access point not open.
  static constexpr int kUnavailable = 65535;

  struct Arrival {
    int error = 0;
    std::size_t size = 0;  // with the header; 0 when nothing came
  };

  explicit S7OnlineLink(TMPI_V2Class& connection)
      : hosted::HostedLink{connection}, state_{connection.state<S7OnlineState>()} {}

  bool discardPush() override;

  // Returns the error number.
  int S7Online_AnforderungsblockSenden(Block& block);
  // Waits for the block that was sent last.
  Arrival S7Online_AnforderungsblockEmpfangen(Block& block);
  // Makes the send block a request of the transport class on this connection.
  Block& transportRequest(std::uint8_t operation);

 protected:
  static constexpr std::chrono::milliseconds kBriefWait{1000};

  Fetched fetch(dialog::Expect expect, std::chrono::milliseconds timeout) override;

 private:
  bool transmit(MutableBytes pdu) override;

  [[nodiscard]] bool isOpen() const;
  Arrival take(Block& block, std::uint16_t waitMode);
  Arrival poll(Block& block, const platform::Deadline& deadline);
  // Passes over a PDU that nobody waits for any more and that has come back first.
  Arrival awaitOwnBlock(Block& block);
  Arrival counted(Arrival arrival);
  // Keeps a PDU that came ahead of a confirmation; the oldest is passed over when there is no room.
  void keepEarly(const Block& block, std::size_t size);
  // The PDU kept first, as if it had come now.
  Fetched takeEarly();

  S7OnlineState& state_;
  Block received_;
};

}  // namespace tq4::s7online

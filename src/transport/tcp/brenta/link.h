// A line of the Brenta server: one call sends a PDU, one call receives one.
#pragma once

#include <array>

#include "transport/tcp/brenta/binding.h"
#include "transport/tcp/hosted/link.h"

namespace tq4::brenta {

struct BrentaState {
  BrentaFunktionen::Handle BrentaAdapterHandle = 0;
  BrentaFunktionen::Handle BrentaLinienHandle = 0;
};

class BrentaLink : public hosted::HostedLink {
 public:
  static constexpr std::chrono::milliseconds kUsualTimeout{1000};
  static constexpr std::int32_t kUsualMaximum = 300;
  static constexpr std::int32_t kBlockListMaximum = 355;

  // `firstMaximum` is the longest PDU that the first receive accepts.
  explicit BrentaLink(TMPI_V2Class& connection, std::chrono::milliseconds timeout = kUsualTimeout,
                      std::int32_t firstMaximum = kUsualMaximum)
      : hosted::HostedLink{connection},
        state_{connection.state<BrentaState>()},
        timeout_{timeout},
        maximum_{firstMaximum} {}

 private:
  bool transmit(MutableBytes pdu) override;
  Fetched fetch(dialog::Expect expect, std::chrono::milliseconds timeout) override;
  [[nodiscard]] std::chrono::milliseconds ownTimeout() const override { return timeout_; }

  const BrentaState& state_;
  std::chrono::milliseconds timeout_;
  std::int32_t maximum_;
  std::array<std::uint8_t, kBlockListMaximum> buffer_{};
};

}  // namespace tq4::brenta

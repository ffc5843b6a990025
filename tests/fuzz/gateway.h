// A gateway that says whatever the fuzzer likes and then falls silent, for the targets of both message layers.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <functional>

#include "core/connection.h"
#include "harness/fake_clock.h"
#include "sim/net/sockets.h"

namespace tq4::test {

class FuzzedGateway {
 public:
  using Open = int (*)(TMPI_V2Class&, std::string_view);

  FuzzedGateway(std::uint16_t port, const Services& services, Open open) : services_{services}, open_{open} {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(port)};
    inet_pton(AF_INET, address_.c_str(), &address.sin_addr);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 1) != 0) {
      std::abort();
    }
  }

  // Up to four services on one connection, so that each meets what the one before has left.
  void run(FuzzedDataProvider input) {
    const FakeClock clock;
    TMPI_V2Class connection{0, 0, services_};
    std::vector<std::uint8_t> buffer(input.ConsumeIntegralInRange<std::size_t>(0, 600));
    const auto choices = input.ConsumeIntegral<std::uint32_t>();
    const auto stream = input.ConsumeBytes<std::uint8_t>(kLongestStream);

    open_(connection, address_);
    const int peer = accept(listener_, nullptr, nullptr);
    send(peer, stream.data(), stream.size(), 0);
    shutdown(peer, SHUT_WR);
    for (std::uint32_t left = choices; left != 0; left >>= 8) {
      serve(connection, lowByte(left), buffer);
    }
    // A reset, so that no port stays taken.
    const linger atOnce{.l_onoff = 1, .l_linger = 0};
    setsockopt(peer, SOL_SOCKET, SO_LINGER, &atOnce, sizeof atOnce);
    close(peer);
  }

 private:
  static constexpr std::size_t kLongestStream = 4096;

  static void serve(TMPI_V2Class& connection, std::uint8_t choice, MutableBytes buffer) {
    const std::array<std::uint8_t, 30> request{};
    ByteWriter answer{buffer};
    ErrorWord error = 0;
    std::uint8_t address = 0;
    SzlQuery szl;
    const Poll poll{request, 0x0200, (choice & 0x40) != 0, (choice & 0x80) != 0};
    const std::function<int()> services[] = {
        [&] { return connection.EinleitungsSequenz(31, 0, error); },
        [&] { return connection.KommunikationZumAGAufbauen(2, {}, error); },
        [&] { return connection.KommunikationAbschliessen(); },
        [&] { return connection.GetDirektAngeschlosseneCPU(address); },
        [&] { return connection.AGUrloeschen(error); },
        [&] { return connection.RamNachRomUebertragen(error); },
        [&] { return connection.VariableLesen(Bytes{request}.first(10), answer, error); },
        [&] { return connection.InfoUeberAGAbfragen(szl, answer, error); },
        [&] { return connection.AnzahlBausteineImAGAbfragen(answer, error); },
        [&] { return connection.BStackDatenAbrufen(answer, error); },
        [&] { return connection.SteuernVariableSingleShot(request, answer, error); },
        [&] { return connection.SteuernVariableKontinuierlichAbfahren(poll, answer, error); },
        [&] { return connection.BausteineInEEPROMSenden(request, error); },
        [&] {
          ByteBuffer<512> list;
          return connection.ErreichbareTeilnehmer(list);
        },
    };
    // An answer that was cut must never pass for a whole one.
    if (services[choice % std::size(services)]() == 0 && error == 0 && !answer.ok()) {
      std::abort();
    }
  }

  const Services services_;
  const Open open_;
  const std::string address_ =
      "127.255." + std::to_string(getpid() / 250 % 250) + "." + std::to_string(getpid() % 250 + 1);
  const int listener_ = socket(AF_INET, SOCK_STREAM, 0);
};

}  // namespace tq4::test

// The numbers of the adapter's telegrams on an MPI connection, as far as the PC knows them.
//
// The adapter numbers its telegrams and sends one again, with its number, until it has the PC's final acknowledge. So a
// telegram with the number last acknowledged is a copy. One that the PC did not take (a garbled frame) or took and
// left unacknowledged, the adapter gives up once the PC sends its next job; the telegram after it may then carry the
// same number or the next one.
#pragma once

#include <cstdint>
#include <optional>

namespace tq4::serial {

class TelegramNumbers {
 public:
  // The value of the answer counter for which a telegram with this number is due, when `expected` is its value now;
  // none when it is not due. A counter that still names the telegram last acknowledged expects the one after it.
  [[nodiscard]] std::optional<std::uint16_t> dueAs(std::uint8_t number, std::uint16_t expected) const;
  [[nodiscard]] bool isCopy(std::uint8_t number) const { return number == acknowledged_; }

  // The PC did not take a telegram, or took it and does not acknowledge it.
  void missed();
  void acknowledged(std::uint8_t number);

 private:
  // Far more than abandoned jobs leave behind.
  static constexpr int kMostMissed = 16;

  std::optional<std::uint8_t> acknowledged_;
  int missed_ = 0;
};

}  // namespace tq4::serial

// The management messages of a NetLink PRO. They are the same in a datagram and on TCP: a length word, a mark, the
// command, a byte that tells request from positive reply, and the data. All functions count from the length word.
#pragma once

#include <optional>
#include <string_view>

#include "core/trace.h"
#include "support/bytes.h"
#include "support/ip_address.h"
#include "tq4/mpi_v2/netlink_pro_management.h"

namespace tq4::management {

constexpr int kUnusableReply = 544;
constexpr int kWrongPassword = 609;
constexpr int kTimeExpired = 610;

enum class Command : std::uint8_t {
  ReadParameters = 'A',
  WriteParameters = 'B',
  SetPassword = 'C',
  Reset = 'O',
  Firmware = 0x13
};

class ManagementRequest {
 public:
  // One without data.
  explicit ManagementRequest(Command command);
  explicit ManagementRequest(const NETLINKPRO_TCP_PARAMETER_STRUCT& record);
  ManagementRequest(const Ipv4Address& gateway, std::string_view oldPassword, std::string_view newPassword);

  [[nodiscard]] Command command() const { return command_; }
  [[nodiscard]] Bytes bytes() const { return bytes_.written(); }
  // Where the request and its reply may hold a password.
  [[nodiscard]] Secret secret() const;

 private:
  static constexpr std::size_t kLongest = 84;

  void enterLength();

  Command command_;
  ByteBuffer<kLongest> bytes_;
};

// A datagram may carry bytes behind its message. Empty when it holds less than the length word announces.
Bytes messageIn(Bytes datagram);

bool isPositive(Bytes reply, Command command);
std::optional<std::uint8_t> statusOf(Bytes reply);
// The result for a reply that is no success, even if its status is 0.
int refusalIn(Bytes reply);
// Whether the reply carries the parameters of a gateway with another MAC address.
bool describesAnother(Bytes reply, const NETLINKPRO_TCP_PARAMETER_STRUCT& record);

// False, with the record untouched, for a reply that is negative or too short.
bool NetLinkPro_TCPParameterAntwortZerlegen(NETLINKPRO_TCP_PARAMETER_STRUCT& record, Bytes reply);
bool NetLinkPro_FirmwareAntwortZerlegen(NETLINKPRO_FIRMWARE_PARAMETER_STRUCT& firmware, Bytes reply);

void NetLinkPro_NetLinkProTCPParamStructKopieren(NETLINKPRO_TCP_PARAMETER_STRUCT& destination,
                                                 const NETLINKPRO_TCP_PARAMETER_STRUCT& source);

}  // namespace tq4::management

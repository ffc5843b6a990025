#include "transport/serial/telegrams.h"
#include "support/hex_literal.h"

namespace tq4::serial {
namespace {

// The PC's telegrams carry the pair the other way round.
template <class... Rest>
std::array<std::uint8_t, 4 + sizeof...(Rest)> addressed(const TMPI_V2Class& connection, Rest... rest) {
  return {0x00, 0x0C, connection.Adresspaar[1], connection.Adresspaar[0], static_cast<std::uint8_t>(rest)...};
}

}  // namespace

std::array<std::uint8_t, 23> busParameters(const TMPI_V2Class& connection) {
  constexpr std::uint32_t kSlowBus = 19200;

  auto telegram = connection.SekundaereBaudrate == kSlowBus
                      ? hex("01 03 02 FF 00 64 00 25 00 3C 00 16 00 00 0A 01 FF FF 02 01 01 03 81")
                      : hex("01 03 02 FF 00 9F 01 3C 00 90 01 14 00 00 05 02 FF FF 02 01 01 03 81");
  ByteWriter::patching(telegram)
      .u8At(3, connection.HoechsteStationsadresse + 8U)
      .bytesAt(16, {connection.EigeneStationsadresse, connection.HoechsteStationsadresse});
  return telegram;
}

std::array<std::uint8_t, 20> connectRequest(const TMPI_V2Class& connection, CpuLocation location) {
  auto telegram = hex("00 0D 00 FF E0 04 00 80 00 02 01 06 01 00 00 01 02 FF 01 FF");
  ByteWriter::patching(telegram)
      .u8At(3, connection.Verbindungsreferenz)
      .u8At(17, connection.AGAdresse)
      .u8At(19, location.rackAndSlot());
  return telegram;
}

std::array<std::uint8_t, 5> shortCommand(const TMPI_V2Class& connection, std::uint8_t command) {
  return addressed(connection, command);
}

std::array<std::uint8_t, 6> goAhead(const TMPI_V2Class& connection) {
  return addressed(connection, mpi::kConnectConfirm, 0x01);
}

std::array<std::uint8_t, 7> finalAcknowledge(const TMPI_V2Class& connection, std::uint8_t number) {
  return addressed(connection, mpi::kAcknowledge, 0x01, number);
}

std::array<std::uint8_t, pdu::kAdapterHeadSize> RS232_TelegrammKopfFuellen(const TMPI_V2Class& connection) {
  return addressed(connection, highByte(connection.FolgenummerSenden), lowByte(connection.FolgenummerSenden));
}

bool isAddressedTo(const TMPI_V2Class& connection, Bytes telegram) {
  return sameBytes(ByteReader{telegram}.bytesAt(kAddressPair, connection.Adresspaar.size()), connection.Adresspaar);
}

}  // namespace tq4::serial

// The block in which everything travels to and from SIMATIC NET: 80 bytes of header, then data.
#pragma once

#include <array>
#include <cstdint>

#include "support/bytes.h"

namespace tq4::s7online {

// A request sets the fields that it needs; all others go out as the block's last use left them.
class S7OnlineAnforderungsblock {
 public:
  static constexpr std::size_t kSize = 1000;
  static constexpr std::size_t kHeaderSize = 80;
  static constexpr std::size_t kDataCapacity = kSize - kHeaderSize;

  // The offsets of the fields of one byte, and of the little-endian ones of two.
  enum ByteField : std::size_t {
    HeaderLength = 4,
    BlockType = 7,
    Priority = 8,
    ServiceClass = 12,
    Operation = 13,
    Reference = 35,
    ConnectClass = 42,
    ConnectOption = 44,
  };
  enum WordField : std::size_t {
    RequestNumber = 5,
    Marker = 14,
    DataLength = 16,
    DataAreaLength = 19,
    DataOffset = 21,
    BusService = 38,
  };

  // Service classes
  static constexpr std::uint8_t kTransport = 0x40;
  static constexpr std::uint8_t kBus = 0x22;
  // Operations of the transport class
  static constexpr std::uint8_t kOpen = 0;
  static constexpr std::uint8_t kConnect = 1;
  static constexpr std::uint8_t kSendData = 6;
  static constexpr std::uint8_t kReceiveData = 7;

  S7OnlineAnforderungsblock& set(ByteField field, std::size_t value) {
    bytes_[field] = lowByte(value);
    return *this;
  }
  S7OnlineAnforderungsblock& set(WordField field, std::size_t value) {
    storeLittleEndian(static_cast<std::uint32_t>(value), MutableBytes{bytes_}.subspan(field, 2));
    return *this;
  }
  [[nodiscard]] std::uint8_t get(ByteField field) const { return bytes_[field]; }
  [[nodiscard]] std::size_t get(WordField field) const { return littleEndian(Bytes{bytes_}.subspan(field, 2)); }

  S7OnlineAnforderungsblock& request(std::uint8_t serviceClass) {
    return set(ServiceClass, serviceClass).set(Marker, 0x4102);
  }
  // At most kDataCapacity bytes.
  S7OnlineAnforderungsblock& carry(Bytes data) {
    ByteWriter::patching(bytes_).bytesAt(kHeaderSize, data);
    return set(DataLength, data.size()).set(DataAreaLength, data.size());
  }

  [[nodiscard]] bool asksForPdu() const { return get(ServiceClass) == kTransport && get(Operation) == kReceiveData; }

  // Takes over what SIMATIC NET has noted for itself in its answer to an open request.
  void continueFrom(const S7OnlineAnforderungsblock& opened) {
    constexpr std::size_t kStart = 23;
    ByteWriter::patching(bytes_).bytesAt(kStart, Bytes{opened.bytes_}.subspan(kStart, Reference - kStart));
  }
  void clearHeader() { ByteWriter{bytes_}.fill(kHeaderSize); }

  std::uint8_t* start() { return bytes_.data(); }
  MutableBytes data() { return MutableBytes{bytes_}.subspan(kHeaderSize); }

 private:
  std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace tq4::s7online

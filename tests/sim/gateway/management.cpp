/*
 * Builds the replies to management messages from settings that tests can read and change. Uploads
 * and downloads of a NetLink's image take several messages, so NetLinkSettings keeps its place
 * between calls of answer(). A download gathers in a buffer of its own, and the old image stays in
 * force until the last block has passed its checks. A NetLink PRO needs no such memory: each
 * command is answered from its block and password alone.
 */
#include "sim/gateway/management.h"

#include <algorithm>

namespace tq4::sim {
namespace {

constexpr std::size_t kChecksumAt = 44;
constexpr std::size_t kBusAt = 3526;
constexpr std::size_t kAddressesAt = 4902;
constexpr std::size_t kUploadBlock = 200;

constexpr std::uint8_t kFirstBlock = 4;
constexpr std::uint8_t kNextBlock = 8;
constexpr std::uint8_t kLastBlock = 12;

void put(Buffer& bytes, std::size_t offset, View values) { std::copy(values.begin(), values.end(), &bytes.at(offset)); }

// Text that fills its field has no zero; find() then gives npos, and the whole field is returned.
std::string terminatedText(View bytes, std::size_t offset, std::size_t size) {
  const std::string field = textAt(bytes, offset, size);
  return field.substr(0, field.find('\0'));
}

}  // namespace

Buffer NetLinkNode::answer(View datagram) {
  constexpr std::uint8_t kSetIp = 3;

  if (byteAt(datagram, 11) == kSetIp) {
    if (dwordAt(datagram, 42) != deviceId) {
      return {};
    }
    // Set before the reply is built, so the reply already shows the new address.
    address = copyOf(slice(datagram, 32, 4));
  }
  Builder reply;
  // The address stands at 32 and the device ID at 42; with four extra bytes the name starts at 50.
  reply.append(slice(datagram, 0, 20)).padTo(32).append(address).padTo(42).dword(deviceId).append(extraBytes);
  return reply.text(name).padTo(name == "NL50MPI" ? 118 : 114);
}

// `size` must be at least 4914, as the last values written below take the 12 bytes from 4902 on.
Buffer NetLinkSettings::sampleImage(std::size_t size) {
  Buffer image(size);
  for (std::size_t i = 0; i < size; ++i) {
    // A period of 251 doesn't fit the blocks of 200, so a block in the wrong place shows: offset
    // 200 holds 200, but offset 400 holds 149.
    image[i] = static_cast<std::uint8_t>(i % 251);
  }
  put(image, 40, Buffer{100, 0, 0, 0});
  put(image, 60, Buffer{0xFE, 0xFF});
  put(image, 110, Buffer{20, 0});
  put(image, kBusAt, Buffer{5, 9, 0x9F, 1, 20, 0, 0x90, 1, 3, 12, 0x10, 0x27, 1, 0, 10, 31, 2});
  put(image, kAddressesAt, Buffer{3, 2, 1, 10, 0, 255, 255, 255, 254, 2, 1, 10});
  return image;
}

Buffer NetLinkSettings::answer(View message) {
  Builder payload;
  std::uint8_t status = 0;
  std::uint8_t subCode = 0;
  if (message[6] == 1) {
    payload.text(firmware);
  } else if (message[6] == 4 && byteAt(message, 9) == 6) {
    payload.padTo(12).append(slice(image, kAddressesAt, 12));
  } else if (message[6] == 4) {
    payload.append(busReport());
  } else if (message[7] != 0) {
    status = store(message);
  } else {
    // Only the count of blocks tells whether a number has wrapped.
    blocksRead_ = message[3] == blocksRead_ % 256 ? blocksRead_ : message[3];
    const View rest = from(image, blocksRead_ * kUploadBlock);
    payload.append(rest.first(std::min(rest.size(), kUploadBlock)));
    // A full block can be the last: in an image of 5000 bytes, block 24 starts at 4800 and has
    // exactly 200 left. The count then returns to 0 for the next upload.
    subCode = rest.size() > kUploadBlock ? kNextBlock : kLastBlock;
    blocksRead_ = subCode == kLastBlock ? 0 : blocksRead_ + 1;
  }
  return Builder{}
      .bytes({0xFF, 0})
      .byte(payload.size())
      .bytes({message[3], message[6], status, 0, subCode})
      .append(payload);
}

Buffer NetLinkSettings::busReport() const {
  // Where each byte of the image's bus parameters stands in the message.
  constexpr std::size_t kPlaces[]{13, 16, 24, 25, 30, 31, 32, 33, 26, 28, 34, 35, 36, 37, 38, 12, 20};

  // The places count from the start of the whole message, so its first 8 bytes are cut off at the
  // end; answer() puts its own head there. Places that no parameter fills keep 0xEE.
  Buffer message(39, 0xEE);
  for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
    message[kPlaces[i]] = image.at(kBusAt + i);
  }
  return copyOf(from(message, 8));
}

std::uint8_t NetLinkSettings::store(View message) {
  if (message[7] == kFirstBlock) {
    // The first 44 bytes are kept from the present image, since a download brings only what
    // follows, from the checksum on. The payload of this first message is not stored.
    incoming_ = copyOf(slice(image, 0, kChecksumAt));
    lastNumber_ = 0;
  } else {
    incoming_ = Builder{}.append(incoming_).append(from(message, 8));
  }
  // Numbers start at 1 with the first block and wrap from 255 to 0.
  if (message[3] != ++lastNumber_) {
    return kBadTransfer;
  }
  if (message[7] == kLastBlock) {
    unsigned sum = 0;
    // Adds up 16-bit words, low byte first, starting behind the checksum itself. Bytes 1 and 2 at
    // 46 and 47 add 1 + 2 * 256 = 513.
    for (std::size_t i = kChecksumAt + 2; i < incoming_.size(); ++i) {
      sum += incoming_[i] * (i % 2 == 0 ? 1U : 256U);
    }
    if (sum % 65536 != incoming_.at(kChecksumAt) + 256U * incoming_.at(kChecksumAt + 1)) {
      return kBadChecksum;
    }
    image = incoming_;
  }
  return 0;
}

// Comes to 79 bytes, as many as command 'B' takes over. The IP address at 4 and the MAC address at
// 16 are what answer() compares.
Buffer NetLinkProSettings::sampleBlock(std::uint8_t number) {
  Builder block;
  block.word(3).word(0x1234).bytes({10, 77, 0, number, 255, 255, 255, 0, 10, 77, 0, 254});
  block.bytes({0x00, 0x06, 0x71, 0x19, 0x00, number}).text("T00000815").padTo(32).text("sesame").padTo(41);
  block.text("%n%n%n").padTo(61).byte(1).word(0x0203).byte(4).word(0x0506);
  return block.dword(0x11121314).dword(0x21222324).dword(0x31323334);
}

Buffer NetLinkProSettings::answer(View message) {
  constexpr std::uint8_t kWrongPassword = 0xF4;

  const std::uint8_t command = byteAt(message, 3);
  const View data = from(message, 5);
  const auto reply = [&](View content, std::uint8_t mark = 0x20) -> Buffer {
    // The length counts the three bytes before the content but not itself: one byte of content
    // gives 4, in a message of 6.
    return Builder{}.word(3 + content.size()).bytes({0x13, command, mark}).append(content);
  };
  switch (command) {
    case 'A': return reply(block);
    case 'B':
      if (textAt(data, 16, 6) != textAt(block, 16, 6)) {
        return {};
      }
      block = copyOf(slice(data, 0, 79));
      return reply(block);
    case 'C':
      if (dwordAt(data, 0) != dwordAt(block, 4)) {
        return {};
      }
      // Old and new password are fields of nine bytes, at 4 and 13. A wrong old one changes
      // nothing.
      if (terminatedText(data, 4, 9) != password) {
        return reply(Buffer{kWrongPassword}, 0x40);
      }
      password = terminatedText(data, 13, 9);
      return reply(Buffer{0});
    case 'O': ++resets; return reply(Buffer{0});
    default: {
      Builder firmware;
      firmware.text("Gateway").padTo(40, '.').text("V2.10").padTo(60).text("Loader").padTo(80).dword(0x01020304);
      // The empty text leaves a lone zero byte, so a reader has to count it to find the later
      // ones.
      for (const char* text : {"one", "", "three", "four", "five", "six", "seven", "lastword and more"}) {
        firmware.text(text).byte(0);
      }
      return reply(firmware);
    }
  }
}

}  // namespace tq4::sim

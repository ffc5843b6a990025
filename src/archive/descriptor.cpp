#include "archive/descriptor.h"

#include <algorithm>

#include "support/text.h"

namespace tq4::archive {
namespace {

// The content is an opening, the records and a closing. A record is its number, its whole length and its data.
constexpr std::size_t kOpeningSize = 14;
constexpr std::size_t kClosingSize = 14;
constexpr std::size_t kRecordHeadSize = 2;
constexpr std::uint8_t kExtensionRecord = 10;
constexpr std::size_t kLongestText = 251;

class Records {
 public:
  void add(Bytes data) { bytes_.u8(++count_).u8(kRecordHeadSize + data.size()).bytes(data); }

  // Terminated, and filled up to an even length.
  void addText(std::string_view text) {
    ByteBuffer<kLongestText + 1> data{asBytes(text)};
    add(data.fill(2 - text.size() % 2).written());
  }

  // These numbers alone are little-endian.
  void addNumber(std::uint32_t value) {
    std::array<std::uint8_t, sizeof value> digits{};
    storeLittleEndian(value, digits);
    add(digits);
  }

  [[nodiscard]] Bytes bytes() const { return bytes_.written(); }
  [[nodiscard]] std::size_t count() const { return count_; }

 private:
  ByteBuffer<kLongestDescriptor> bytes_;
  std::size_t count_ = 0;
};

void addRecords(const Description& description, Records& records) {
  records.addNumber(1);
  records.addNumber(1);
  records.addNumber(3);
  records.addText(description.texts.first);
  records.addText(description.texts.second);
  records.addText("");
  records.add(kFixedTimeStamp);
  records.add(kFixedTimeStamp);
  records.add(kFixedTimeStamp);
  records.addText(description.texts.extension);
  records.add(hex("53 9E 04 00"));
  records.addNumber(description.archiveSize);
  records.addNumber(description.archiveSize + 80);
  records.addText("1.0");
}

bool isForbiddenInFileNames(char character) {
  return static_cast<unsigned char>(character) < ' ' ||
         std::string_view{"\\/:*?\"<>|\x7F"}.find(character) != std::string_view::npos;
}

}  // namespace

bool Archiv_SDB32768Zusammenstellen(Form form, const Description& description, ByteWriter& image) {
  const Texts& texts = description.texts;
  if (std::max({texts.first.size(), texts.second.size(), texts.extension.size()}) > kLongestText) {
    return false;
  }
  Records records;
  addRecords(description, records);
  const std::size_t size = records.bytes().size();

  writeHead({form, kDescriptorBlock, kOpeningSize + size + kClosingSize, description.made}, image);
  image.bytes(hex("E1 00 00 08 00 08")).u16(size + 14).bytes(hex("E2 00")).u16(size + 6).u8(records.count()).u8(0);
  image.bytes(records.bytes());
  image.bytes(hex("E3 00 00 0C 01 08 80 01")).bytes(description.made).bytes(kFooter);
  return image.ok();
}

std::optional<std::string> Archiv_SDB32768DateiendungErmitteln(Bytes image) {
  constexpr std::size_t kTailSize = kClosingSize + kFooter.size();
  constexpr std::size_t kExtensionRecordSize = 6;
  constexpr std::size_t kLongestExtension = 3;

  ByteReader in{image};
  std::size_t record = headSize(formWithCodeLength(in.u16At(pdu::image::kCodeLength))) + kOpeningSize;
  for (std::uint8_t number = 1;; ++number) {
    if (record + kTailSize >= image.size() || in.u8At(record) != number) {
      return std::nullopt;
    }
    if (number == kExtensionRecord) {
      break;
    }
    record += in.u8At(record + 1);
  }
  const std::string_view extension = textIn(asText(in.bytesAt(record + kRecordHeadSize, kLongestExtension)));
  if (in.u8At(record + 1) != kExtensionRecordSize || extension.empty() ||
      std::any_of(extension.begin(), extension.end(), isForbiddenInFileNames)) {
    return std::nullopt;
  }
  return std::string{extension};
}

}  // namespace tq4::archive

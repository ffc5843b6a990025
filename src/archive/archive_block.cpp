#include "archive/archive_block.h"

namespace tq4::archive {
namespace {

constexpr std::array<std::uint8_t, 1> kFillByte{};

// The length in the head of an archive, unlike a descriptor's, also counts what the memory-card form adds to the head.
constexpr std::size_t headExtension(Form form) { return headSize(form) - headSize(Form::LoadMemory); }

// Moves up to `most` bytes off the front of `bytes`.
Bytes takeFrom(Bytes& bytes, std::size_t most) {
  const Bytes taken = bytes.first(std::min(most, bytes.size()));
  bytes = bytes.subspan(taken.size());
  return taken;
}

}  // namespace

ArchiveSource::ArchiveSource(Form form, std::uint16_t number, const pdu::TimeStamp& made, std::istream& file,
                             std::size_t fileSize, Bytes descriptor, Bytes additional)
    : file_{file},
      fileLeft_{fileSize},
      trailersLeft_{Bytes{kFillByte}.first(fileSize % 2), kFooter, descriptor, additional} {
  const auto contentSize = static_cast<std::size_t>(sentSize(fileSize));
  writeHead({form, number, contentSize, made}, head_);
  headLeft_ = head_.u32At(kContentLength, contentSize + headExtension(form)).written();
  size_ = blockSize(form, contentSize) + descriptor.size() + additional.size();
}

bool ArchiveSource::read(MutableBytes piece) {
  ByteWriter out{piece};
  out.bytes(takeFrom(headLeft_, out.remaining()));

  const std::size_t count = std::min(fileLeft_, out.remaining());
  const MutableBytes fromFile = out.fill(count).written().last(count);
  file_.read(reinterpret_cast<char*>(fromFile.data()), static_cast<std::streamsize>(count));
  fileLeft_ -= count;

  for (Bytes& trailer : trailersLeft_) {
    out.bytes(takeFrom(trailer, out.remaining()));
  }
  return !file_.fail() && out.remaining() == 0;
}

// The shorter form until the byte that tells has come.
Form ArchiveSink::form() const {
  return formWithCodeLength(ByteReader{head_.written()}.u8At(pdu::image::kCodeLength + 1));
}

// None until the head is whole, and for a head that makes no sense.
std::optional<std::size_t> ArchiveSink::archiveSize() const {
  const std::size_t length = ByteReader{head_.written()}.u32At(kContentLength);
  if (head_.size() < headSize(form()) || length < headExtension(form())) {
    return std::nullopt;
  }
  return length - headExtension(form());
}

bool ArchiveSink::write(Bytes piece) {
  while (!piece.empty() && head_.size() < headSize(form())) {
    head_.bytes(takeFrom(piece, 1));
  }
  const Bytes content = takeFrom(piece, archiveSize().value_or(0) - written_);
  if (content.empty()) {
    return true;
  }
  if (!file_.write(asText(content).data(), static_cast<std::streamsize>(content.size()))) {
    return false;
  }
  written_ += content.size();
  progress_(written_);
  return true;
}

bool ArchiveSink::complete() const { return archiveSize() == written_; }

}  // namespace tq4::archive

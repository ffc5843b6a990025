// An archive file on its way into the block that carries it, and out of it again. Neither holds more than the head.
#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <ostream>

#include "archive/block_frame.h"
#include "support/byte_stream.h"

namespace tq4::archive {

// Blocks have an even length.
constexpr std::uint64_t sentSize(std::uint64_t fileSize) { return fileSize + fileSize % 2; }

// The block around `fileSize` bytes of the file, followed by `descriptor` and `additional`. A file that has fewer bytes
// fails the read.
class ArchiveSource : public ByteSource {
 public:
  ArchiveSource(Form form, std::uint16_t number, const pdu::TimeStamp& made, std::istream& file, std::size_t fileSize,
                Bytes descriptor = {}, Bytes additional = {});

  [[nodiscard]] std::size_t size() const override { return size_; }
  bool read(MutableBytes piece) override;

 private:
  ByteBuffer<headSize(Form::MemoryCard)> head_;
  std::istream& file_;
  // What is still to be read, in its order.
  Bytes headLeft_;
  std::size_t fileLeft_;
  std::array<Bytes, 4> trailersLeft_;
  std::size_t size_ = 0;
};

// Takes a block and writes the archive in it to the file: nothing of the head, nothing of the footer.
class ArchiveSink : public ByteSink {
 public:
  // `progress` is told after each write how many bytes the file has.
  ArchiveSink(std::ostream& file, std::function<void(std::size_t)> progress)
      : file_{file}, progress_{std::move(progress)} {}

  bool write(Bytes piece) override;
  [[nodiscard]] bool begun() const { return head_.size() != 0; }
  // Whether all the bytes that the head announced have come.
  [[nodiscard]] bool complete() const;

 private:
  [[nodiscard]] Form form() const;
  [[nodiscard]] std::optional<std::size_t> archiveSize() const;

  std::ostream& file_;
  std::function<void(std::size_t)> progress_;
  ByteBuffer<headSize(Form::MemoryCard)> head_;
  std::size_t written_ = 0;
};

}  // namespace tq4::archive

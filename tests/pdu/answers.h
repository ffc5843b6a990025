// Userdata answers for the evaluators, and the connection that some of their exports ask for.
#pragma once

#include "harness/hex.h"
#include "harness/job_records.h"
#include "sim/buffer.h"
#include "tq4/mpi_v2.h"
#include "tq4/mpi_v2/block_status.h"

namespace tq4::test {

// In a buffer of exactly its length, so that the sanitizer sees any read beyond it.
class Answer {
 public:
  explicit Answer(const sim::Buffer& bytes) : bytes_{bytes.begin(), bytes.end()} {}

  // The PDU reference makes FF 09 appear in the header, where it must not be taken for the data part.
  static Answer with(sim::View payload, std::string_view prefix = "", bool moreFollows = false) {
    sim::Builder answer;
    answer.append(hex(prefix)).append(hex("32 07 00 00FF 09 000C")).word(payload.size() + 4);
    answer.append(hex("000112 08 12 84 01 01 07")).byte(moreFollows ? 1 : 0).append(hex("0000 FF 09"));
    Answer made{answer.word(payload.size()).append(payload)};
    made.lengthAt_ = made.bytes_.size() - payload.size() - 2;
    return made;
  }

  [[nodiscard]] Answer shortenedBy(std::size_t count) const {
    return Answer{sim::copyOf(sim::slice(bytes_, 0, bytes_.size() - count))};
  }

  // The same bytes, of which the data part announces `count` fewer; the others trail it as a fill byte would.
  [[nodiscard]] Answer announcingFewer(std::size_t count) const {
    Answer changed = *this;
    sim::setWord(changed.bytes_, lengthAt_, sim::wordAt(bytes_, lengthAt_) - count);
    return changed;
  }

  unsigned char* data() { return bytes_.data(); }
  [[nodiscard]] short length() const { return static_cast<short>(bytes_.size()); }
  [[nodiscard]] sim::View bytes() const { return bytes_; }

 private:
  sim::Buffer bytes_;
  std::size_t lengthAt_ = 0;  // of the data part, in an answer made by with()
};

// A stack behind the nine bytes of its head.
inline Answer stackOf(const std::string& contents) {
  return Answer::with(hex("000000000000000000" + contents), "FF09");
}

// A statement watched by block status, with its operand requests.
inline StrukturBausteinStatus statement(std::uint16_t address, std::uint16_t request, std::string_view operands = "") {
  StrukturBausteinStatus result{.address = address, .entrySize = 4, .request = request};
  ByteWriter{result.operands}.bytes(hex(operands));
  return result;
}

class WithId : public testing::Test {
 protected:
  WithId() { MPI_V2_NeueInstanzAnlegen(&id, TQ4_ISO_ON_TCP); }
  ~WithId() override { MPI_V2_InstanzLoeschen(id); }

  int id = -1;
};

}  // namespace tq4::test

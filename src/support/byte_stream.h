// Bytes that are too many to be held at once, and so are handed over piece by piece.
#pragma once

#include <cstddef>

#include "support/bytes.h"

namespace tq4 {

class ByteSource {
 public:
  virtual ~ByteSource() = default;

  // Of the whole stream, known before the first read.
  [[nodiscard]] virtual std::size_t size() const = 0;
  // Fills the whole of `piece` with the next bytes, or fails.
  virtual bool read(MutableBytes piece) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;

  virtual bool write(Bytes piece) = 0;
};

}  // namespace tq4

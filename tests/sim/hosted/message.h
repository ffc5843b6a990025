// The stand-ins for client libraries only pass each call on to the simulator, over TCP, and its result back. So they
// serve a host in another process just as they serve a test.
#pragma once

#include <optional>

#include "sim/buffer.h"

namespace tq4::sim {

// Holds the port of the simulator on 127.0.0.1.
constexpr const char* kPortVariable = "TQ4_STAND_IN_PORT";

struct Call {
  // The entry point and its arguments, with blanks between them.
  std::string line;
  Buffer data;
};

struct Reply {
  // 0 is success.
  int status = 0;
  int value = 0;
  Buffer data;
};

inline Buffer framed(View body) { return Builder{}.word(body.size()).append(body); }

inline std::optional<Buffer> takeBody(Buffer& input) {
  if (input.size() < 2 || input.size() - 2 < wordAt(input, 0)) {
    return std::nullopt;
  }
  Buffer body = copyOf(slice(input, 2, wordAt(input, 0)));
  input = copyOf(from(input, 2 + body.size()));
  return body;
}

inline Buffer encode(const Call& call) {
  return framed(Builder{}.word(call.line.size()).text(call.line).append(call.data));
}
inline Buffer encode(const Reply& reply) {
  return framed(Builder{}.dword(reply.status).dword(reply.value).append(reply.data));
}

inline Call decodeCall(View body) {
  const std::size_t length = wordAt(body, 0);
  return {textAt(body, 2, length), copyOf(from(body, 2 + length))};
}
inline Reply decodeReply(View body) {
  return {static_cast<int>(dwordAt(body, 0)), static_cast<int>(dwordAt(body, 4)), copyOf(from(body, 8))};
}

}  // namespace tq4::sim

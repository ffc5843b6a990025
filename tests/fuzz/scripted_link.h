// A link whose other side is the fuzzer.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "transport/dialog/link.h"

namespace tq4::test {

class ScriptedLink : public dialog::Link {
 public:
  ScriptedLink(TMPI_V2Class& connection, FuzzedDataProvider& script) : Link{connection}, script_{script} {}

  dialog::Outcome sendJob(Bytes /*pdu*/, Secret /*secret*/) override { return outcome(dialog::Outcome::Refused); }
  dialog::Outcome sendReply(Bytes /*pdu*/) override { return outcome(dialog::Outcome::Refused); }
  dialog::Outcome confirm() override { return outcome(dialog::Outcome::Failed); }
  bool discardPush() override { return script_.ConsumeBool(); }

  // Each PDU has an allocation of its own size, so that the sanitizer sees any byte read behind it or kept too long.
  dialog::Received receive(dialog::Expect /*expect*/, std::chrono::microseconds /*timeout*/) override {
    if (script_.remaining_bytes() == 0) {
      return {{dialog::Outcome::Silent}};
    }
    head_ = script_.ConsumeBytes<std::uint8_t>(script_.ConsumeIntegralInRange<std::size_t>(0, 9));
    pdu_ = script_.ConsumeBytes<std::uint8_t>(script_.ConsumeIntegralInRange<std::size_t>(0, 500));
    return {outcome(dialog::Outcome::Silent), head_, pdu_};
  }

 private:
  dialog::Outcome outcome(dialog::Outcome::Kind rare) {
    switch (script_.ConsumeIntegral<std::uint8_t>()) {
      case 0xFE: return {rare};
      case 0xFF: return dialog::Outcome::failedAt(script_.ConsumeIntegral<std::uint8_t>());
      default: return {};
    }
  }

  FuzzedDataProvider& script_;
  std::vector<std::uint8_t> head_;
  std::vector<std::uint8_t> pdu_;
};

}  // namespace tq4::test

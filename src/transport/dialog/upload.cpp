#include "transport/dialog/upload.h"

#include <limits>

#include "pdu/transfers.h"

namespace tq4::dialog {
namespace {

// A PLC that keeps promising data and sending none must not hold the host for ever.
constexpr int kMostEmptyParts = 100;

class Upload {
 public:
  Upload(Link& link, const UploadSteps& steps, ErrorWord& error)
      : exchange_{link, error}, steps_{steps}, error_{error} {}

  // `take` is given the exchange and the data of each part. It fails the upload by returning false, or ends it early
  // by setting the error word.
  template <class Take>
  int run(pdu::BlockId block, std::size_t capacity, Take take) {
    if (start(block, capacity) && fetchParts(take)) {
      end();
    }
    return endedShort_ ? steps_.parts : exchange_.result();
  }

 private:
  bool start(pdu::BlockId block, std::size_t capacity) {
    if (!exchange_.askForAckOrAckData(pdu::BausteinEmpfangen(block), steps_.start)) {
      return false;
    }
    error_ = pdu::ackError(exchange_.pdu());
    if (error_ == 0) {
      const std::optional<pdu::UploadStart> started = pdu::parseUploadStart(exchange_.pdu());
      if (!started) {
        return exchange_.fail(steps_.start.header);
      }
      started_ = *started;
      error_ = started_.blockLength > capacity ? errors::kBufferTooSmall : 0;
    }
    return exchange_.finish(steps_.start.confirm) == 0 && error_ == 0;
  }

  // Only the adapter's refusal of the first of these jobs ends the upload at once.
  bool askForPart(bool first) {
    const auto job = pdu::UploadFortsetzen(started_.uploadId);
    if (first) {
      return exchange_.send(job, steps_.firstSend) && exchange_.receive(Expect::Answer, steps_.firstReceive);
    }
    exchange_.send(job, steps_.parts);
    return exchange_.result() == 0 && exchange_.receive(Expect::Answer, steps_.parts);
  }

  template <class Take>
  bool fetchParts(Take take) {
    std::size_t received = 0;
    int emptyParts = 0;
    for (bool first = true; askForPart(first); first = false) {
      // A part has to answer its own request: a push or a stale answer in its place ends the upload. A plain
      // acknowledgement is the CPU's refusal.
      const bool plainAcknowledgement = pdu::typeOf(exchange_.pdu()) == pdu::Type::Ack;
      if (plainAcknowledgement) {
        exchange_.readAsAckData();
      }
      if (!exchange_.isAckData() && !(plainAcknowledgement && exchange_.isAckOrAckData())) {
        return exchange_.fail(steps_.parts);
      }
      if (const ErrorWord verdict = pdu::ackError(exchange_.pdu()); verdict != 0) {
        error_ = verdict;
        exchange_.finish(steps_.lastConfirm);
        return false;
      }
      const std::optional<pdu::UploadPart> part = pdu::parseUploadPart(exchange_.pdu());
      if (!part || !take(exchange_, part->data)) {
        return exchange_.fail(steps_.parts);
      }
      received += part->data.size();
      emptyParts += part->data.empty() ? 1 : 0;
      if (error_ == errors::kBufferTooSmall || !part->moreFollow) {
        // A block that ends short is no block, but the CPU is still told that the upload is over.
        endedShort_ = error_ == 0 && received < started_.blockLength;
        return exchange_.finish(steps_.lastConfirm) == 0;
      }
      if (exchange_.finish(steps_.parts) != 0 || emptyParts > kMostEmptyParts) {
        return exchange_.fail(steps_.parts);
      }
    }
    return false;
  }

  void end() {
    if (exchange_.askForAckOrAckData(pdu::UploadBeenden(started_.uploadId), steps_.end)) {
      error_ = error_ != 0 ? error_ : pdu::ackError(exchange_.pdu());
      exchange_.finish(steps_.end.confirm);
    }
  }

  Exchange exchange_;
  const UploadSteps& steps_;
  ErrorWord& error_;
  pdu::UploadStart started_{};
  bool endedShort_ = false;  // the last part came before the block was whole
};

}  // namespace

int uploadBlock(Link& link, pdu::BlockId block, const UploadSteps& steps, ByteWriter& buffer, ErrorWord& error) {
  buffer.clear();
  return Upload{link, steps, error}.run(block, buffer.capacity(), [&](Exchange& exchange, Bytes data) {
    if (buffer.size() == 0) {
      exchange.deliver(buffer, 0, pdu::kPartHeadSize + data.size());
    } else if (!buffer.bytes(data).ok()) {
      buffer.clear();
      error = errors::kBufferTooSmall;
    }
    return true;
  });
}

int uploadStream(Link& link, pdu::BlockId block, const UploadSteps& steps, ByteSink& sink, ErrorWord& error) {
  return Upload{link, steps, error}.run(block, std::numeric_limits<std::size_t>::max(),
                                        [&](Exchange& /*exchange*/, Bytes data) { return sink.write(data); });
}

}  // namespace tq4::dialog

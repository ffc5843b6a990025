#include "transport/dialog/download.h"

#include <algorithm>
#include <array>
#include <optional>

#include "pdu/transfers.h"

namespace tq4::dialog {
namespace {

using pdu::DownloadJob;
using pdu::kLongestPart;

class MemorySource : public ByteSource {
 public:
  explicit MemorySource(Bytes bytes) : bytes_{bytes} {}

  [[nodiscard]] std::size_t size() const override { return bytes_.size(); }
  bool read(MutableBytes piece) override {
    return ByteWriter{piece}.bytes(bytes_.bytes(piece.size())).remaining() == 0;
  }

 private:
  ByteReader bytes_;
};

struct File {
  Bytes request;
  ByteSource& content;
  bool endsWithEmptyPart = false;
  bool reportsProgress = false;
};

class Download {
 public:
  Download(Link& link, const DownloadSteps& steps, const Pace& pace, ErrorWord& error)
      : connection_{link.connection()}, exchange_{link, error}, steps_{steps}, pace_{pace}, error_{error} {}

  int ofProgram(const File& file) {
    transfer(file);
    return exchange_.result();
  }

  int ofBlock(pdu::BlockId block, const File& file) {
    if (transfer(file)) {
      insert(block);
    }
    return exchange_.result();
  }

 private:
  enum class Job { Failed, Next, Repeated, Earlier };

  // True when the PLC has the file and has not objected.
  bool transfer(const File& file) {
    exchange_.settle(Claim::plcJob());
    if (!request(file) || takeJob(file, DownloadJob::NextPart, steps_.first, pace_.firstJob) != Job::Next) {
      return false;
    }
    const std::size_t size = file.content.size();
    const std::size_t parts =
        file.endsWithEmptyPart ? size / kLongestPart + 1 : (std::max<std::size_t>(size, 1) - 1) / kLongestPart + 1;
    for (std::size_t part = 1; part <= parts; ++part) {
      const bool last = part == parts;
      const StepCode& code = part == 1 ? steps_.first.part : steps_.further.part;
      if (!sendPart(file, last, code) || !takeJobAfterPart(file, last, code)) {
        return false;
      }
    }
    return reply(pdu::DownloadEndeAntwort(plcReference_), steps_.ended) && error_ == 0;
  }

  // The part follows the jobs, not their count: a job that repeats the one just answered gets the same part again. A
  // copy of one answered before it comes from the network, not from the CPU, which has asked for a later part since.
  bool takeJobAfterPart(const File& file, bool last, const StepCode& code) {
    for (int repeats = 0;; ++repeats) {
      const Job job =
          takeJob(file, last ? DownloadJob::Ended : DownloadJob::NextPart, steps_.further, pace_.furtherJobs);
      if (job != Job::Repeated && job != Job::Earlier) {
        return job == Job::Next;
      }
      if (repeats == kMostRepeats) {
        return exchange_.fail(last ? steps_.notEnded : steps_.further.notNextPart);
      }
      if (job == Job::Repeated && !deliverPart(code)) {
        return false;
      }
    }
  }

  bool request(const File& file) {
    const Steps& steps = steps_.request;
    if (!exchange_.send(file.request, steps.send)) {
      return false;
    }
    if (!exchange_.await(Expect::Answer, steps.receive, pace_.answer)) {
      // The PLC may have taken the request all the same, and then asks for the first part.
      connection_.outstanding.oweJob(exchange_.waited());
      return false;
    }
    exchange_.readAsAckData();
    if (!exchange_.isAckOrAckData()) {
      return exchange_.fail(steps.header);
    }
    error_ = pdu::ackError(exchange_.pdu());
    return exchange_.finish(steps.confirm) == 0 && error_ == 0;
  }

  Job takeJob(const File& file, DownloadJob::Function expected, const PullSteps& steps, const Wait& wait) {
    const bool received = [&] {
      const OutstandingTelegrams::AwaitingJob awaiting{connection_.outstanding};
      return exchange_.await(Expect::PlcJob, steps.receive, wait);
    }();
    // Where a link reports a time-out as an empty PDU, that is what comes.
    if (!received || exchange_.pdu().size() < pdu::kHeaderSize) {
      // The job may yet come: the next download waits for it first.
      connection_.outstanding.oweJob(exchange_.waited());
      if (!received) {
        return Job::Failed;
      }
    }
    const DownloadJob job = pdu::parseDownloadJob(exchange_.pdu(), file.request);
    const bool repeated = job.function == DownloadJob::NextPart && job.reference == answered_;
    if (job.function == DownloadJob::NextPart && !repeated && answeredBefore(job.reference)) {
      if (!exchange_.confirm(steps.confirm)) {
        return Job::Failed;
      }
      exchange_.advanceAnswer();
      return Job::Earlier;
    }
    if (job.function != expected && !repeated) {
      exchange_.fail(expected == DownloadJob::Ended ? steps_.notEnded : steps.notNextPart);
      return Job::Failed;
    }
    noteError(job.error);
    plcReference_ = job.reference;
    if (!job.namesTheFile) {
      exchange_.fail(steps.name);
      return Job::Failed;
    }
    if (!exchange_.confirm(steps.confirm)) {
      return Job::Failed;
    }
    return repeated ? Job::Repeated : Job::Next;
  }

  bool sendPart(const File& file, bool last, const StepCode& code) {
    const std::size_t length = std::min(kLongestPart, file.content.size() - sent_);
    part_.clear();
    part_.bytes(pdu::DownloadBlockAntwort(plcReference_, length, !last));
    if (!file.content.read(part_.fill(length).written().last(length))) {
      return exchange_.fail(code.of(Outcome::failedAt(0)));
    }
    const bool delivered = deliverPart(code);
    sent_ += length;
    if (file.reportsProgress) {
      connection_.reportProgress(sent_);
    }
    return delivered;
  }

  [[nodiscard]] bool answeredBefore(std::uint16_t reference) const {
    return std::find(earlier_.begin(), earlier_.end(), reference) != earlier_.end();
  }

  bool deliverPart(const StepCode& code) {
    if (answered_ && answered_ != plcReference_) {
      earlier_[earlierCount_++ % earlier_.size()] = *answered_;
    }
    answered_ = plcReference_;
    if (!reply(part_.written(), code)) {
      // The PLC may have the part all the same, and then asks for the next.
      connection_.outstanding.oweJob(exchange_.waited());
      return false;
    }
    return true;
  }

  // An adapter's refusal of a reply stays in the error word, and the download goes on.
  bool reply(Bytes pdu, const StepCode& code) {
    if (!exchange_.reply(pdu, code) && exchange_.result() != 0) {
      return false;
    }
    exchange_.advanceSequence();
    return true;
  }

  void insert(pdu::BlockId block) {
    const Steps& steps = steps_.insert;
    const bool answerDue = exchange_.send(pdu::BausteinEinfuegen(block), steps.send) ||
                           (exchange_.result() == 0 && steps_.awaitsRefusedInsert);
    if (!answerDue || !exchange_.receive(Expect::Answer, steps.receive)) {
      return;
    }
    if (ByteReader{exchange_.pdu()}.u8At(pdu::kAckFunction) != pdu::kPiService) {
      exchange_.fail(steps.function);
      return;
    }
    noteError(pdu::ackError(exchange_.pdu()));
    exchange_.finish(steps.confirm);
  }

  void noteError(ErrorWord verdict) { error_ = verdict != 0 ? verdict : error_; }

  // A PLC that asks for the same part again and again is not to hold the host for ever.
  static constexpr int kMostRepeats = 8;

  TMPI_V2Class& connection_;
  Exchange exchange_;
  const DownloadSteps& steps_;
  Pace pace_;
  ErrorWord& error_;
  ByteBuffer<pdu::kDefaultPduSize> part_;
  std::uint16_t plcReference_ = 0;
  // Of the job that the last part answered, and of those before it, as far back as a copy may still come.
  std::optional<std::uint16_t> answered_;
  std::array<std::optional<std::uint16_t>, 8> earlier_{};
  std::size_t earlierCount_ = 0;
  std::size_t sent_ = 0;
};

}  // namespace

int downloadBlock(Link& link, const BlockDownload& block, const DownloadSteps& steps, ErrorWord& error) {
  MemorySource image{block.image};
  return Download{link, steps, {}, error}.ofBlock(
      block.block, {.request = pdu::BausteinInAGUebertragen(block.block, block.lengthText), .content = image});
}

int downloadProgram(Link& link, Bytes image, const DownloadSteps& steps, const Pace& pace, ErrorWord& error) {
  MemorySource content{image};
  return Download{link, steps, pace, error}.ofProgram(
      {.request = pdu::BausteineInEEPROMSenden, .content = content, .endsWithEmptyPart = image.size() > kLongestPart});
}

int downloadArchiveBlock(Link& link, const ArchiveBlock& block, const DownloadSteps& steps, const Pace& pace,
                         ErrorWord& error) {
  return Download{link, steps, pace, error}.ofBlock(
      block.block, {.request = pdu::BausteinInAGUebertragen(block.block, block.lengthText),
                    .content = block.image,
                    .reportsProgress = true});
}

int downloadArchiveProgram(Link& link, ByteSource& image, const DownloadSteps& steps, const Pace& pace,
                           ErrorWord& error) {
  return Download{link, steps, pace, error}.ofProgram(
      {.request = pdu::BausteineInEEPROMSenden, .content = image, .reportsProgress = true});
}

}  // namespace tq4::dialog

#include <algorithm>

#include "sim/cpu.h"
#include "sim/cpu/jobs.h"

namespace tq4::sim {

std::vector<Outgoing> Session::receive(View pdu) {
  const std::lock_guard lock{cpu_.mutex_};
  ++requests_;
  if (cpu_.logging_) {
    cpu_.received_.push_back(copyOf(pdu));
  }

  // Whether a fault refuses this request shows only in its answer, so the way back has to be kept open.
  std::optional<std::pair<State, Partner>> before;
  if (std::any_of(cpu_.traps_.begin(), cpu_.traps_.end(), [](auto& trap) { return trap.fault.errorWord != 0; })) {
    before.emplace(cpu_.state_, partner_);
  }

  std::deque<Queued> behindAnswer;
  for (auto queued = queue_.begin(); queued != queue_.end();) {
    if (queued->fault.delivery == Fault::Delivery::HeldBehindNextAnswer &&
        requests_ - queued->requests >= queued->fault.requests) {
      queued->fault.delivery = Fault::Delivery::Sent;
      behindAnswer.push_back(std::move(*queued));
      queued = queue_.erase(queued);
    } else {
      ++queued;
    }
  }
  const std::size_t firstAnswer = queue_.size();

  std::vector<Buffer> answers = answersTo(pdu);
  for (Buffer& answer : answers) {
    const bool answersRequest = &answer == &answers.front() && Telegram{answer}.type != PduType::Job;
    if (enqueue(std::move(answer))) {
      if (answersRequest && before) {
        std::tie(cpu_.state_, partner_) = std::move(*before);
      }
      break;
    }
  }
  if (!behindAnswer.empty()) {
    const auto behind = queue_.begin() + static_cast<std::ptrdiff_t>(std::min(firstAnswer + 1, queue_.size()));
    queue_.insert(behind, std::make_move_iterator(behindAnswer.begin()), std::make_move_iterator(behindAnswer.end()));
  }
  return takeDue();
}

std::vector<Outgoing> Session::poll() {
  const std::lock_guard lock{cpu_.mutex_};
  return takeDue();
}

std::vector<Buffer> Session::answersTo(View pdu) {
  const std::uint16_t reference = pdu.size() >= 6 ? wordAt(pdu, 4) : 0;
  std::vector<Buffer> answers;
  try {
    if (pdu.size() > partner_.pduSize) {
      throw std::length_error{"a request of " + std::to_string(pdu.size()) + " bytes exceeds the PDU size"};
    }
    Exchange exchange{cpu_.state_, partner_, Telegram{pdu}, answers};
    serve(exchange);
    if (!answers.empty() && answers.front().size() > partner_.pduSize) {
      throw std::length_error{"an answer of " + std::to_string(answers.front().size()) + " bytes exceeds the PDU size"};
    }
  } catch (const std::length_error& violation) {
    cpu_.violations_.emplace_back(violation.what());
    return {ack(reference, error::kWrongPduSize)};
  } catch (const std::logic_error& violation) {
    cpu_.violations_.emplace_back(violation.what());
    return {ack(reference, error::kNotImplemented)};
  }
  return answers;
}

bool Session::enqueue(Buffer pdu) {
  Fault fault = cpu_.faultFor(pdu);
  const bool refused = fault.errorWord != 0;
  if (refused) {
    pdu = refusalInPlaceOf(pdu, fault.errorWord);
  }
  if (fault.copyInFront) {
    Buffer copy = pdu;
    fault.copyInFront(copy);
    queue_.push_back({std::move(copy), Fault{}, cpu_.now(), cpu_.releases_, requests_});
  }
  if (fault.rewritePdu) {
    fault.rewritePdu(pdu);
  }
  if (fault.delivery == Fault::Delivery::AskedAgain) {
    partner_.jobAskedAgain = wordAt(pdu, 4);
  }
  if (fault.delivery != Fault::Delivery::Dropped) {
    const auto due = cpu_.now() + fault.delay;
    if (fault.delivery == Fault::Delivery::Twice || fault.delivery == Fault::Delivery::LateTwice) {
      queue_.push_back({pdu, fault, due, cpu_.releases_, requests_});
    } else if (fault.delivery == Fault::Delivery::TwiceOnRelease) {
      queue_.push_back({pdu, Fault{}, due, cpu_.releases_, requests_});
    }
    queue_.push_back({std::move(pdu), std::move(fault), due, cpu_.releases_, requests_});
  }
  return refused;
}

bool Session::isDue(const Queued& queued) const {
  switch (queued.fault.delivery) {
    case Fault::Delivery::Held:
    case Fault::Delivery::TwiceOnRelease: return queued.releases != cpu_.releases_;
    case Fault::Delivery::HeldUntilNextRequest: return requests_ - queued.requests >= queued.fault.requests;
    case Fault::Delivery::HeldBehindNextAnswer: return false;
    default: return queued.due <= cpu_.now();
  }
}

std::vector<Outgoing> Session::takeDue() {
  for (Buffer& push : runArmedJobs(cpu_.state_, partner_)) {
    enqueue(std::move(push));
  }

  // A PDU held for a later request, or a copy held back, holds up nothing else.
  const auto holdsUp = [](const Queued& queued) {
    return queued.fault.delivery != Fault::Delivery::HeldUntilNextRequest &&
           queued.fault.delivery != Fault::Delivery::HeldBehindNextAnswer &&
           queued.fault.delivery != Fault::Delivery::TwiceOnRelease && queued.fault.delivery != Fault::Delivery::Late &&
           queued.fault.delivery != Fault::Delivery::LateTwice;
  };
  std::vector<Outgoing> due;
  for (auto next = queue_.begin(); next != queue_.end();) {
    if (!isDue(*next)) {
      if (holdsUp(*next)) {
        break;
      }
      ++next;
      continue;
    }
    due.push_back({std::move(next->pdu), next->fault.delivery == Fault::Delivery::ConnectionClosed,
                   std::move(next->fault.rewriteFrame), next->fault.segmentSize, next->fault.announcements,
                   next->fault.sentAgain});
    next = queue_.erase(next);
  }
  return due;
}

}  // namespace tq4::sim

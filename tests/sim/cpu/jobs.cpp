#include "sim/cpu/jobs.h"

namespace tq4::sim {
namespace {

constexpr std::uint8_t kProgrammerCommands = 1;

Buffer resultOf(State& state, std::uint8_t subfunction, const Order& order) {
  switch (subfunction) {
    case kVariableStatus: return jobResult(variableStatus(state, order));
    case kVariableControl: return jobResult(variableControl(state, order));
    default: return jobResult(blockStatus(state, order, subfunction == kNewBlockStatus));
  }
}

// A trial on a copy of the state finds what is wrong with an order while there is still a request to refuse.
void checkOrder(const Exchange& exchange, const Order& order) {
  State scratch = exchange.state;
  const std::size_t size = kUserdataOverhead + resultOf(scratch, exchange.request.subfunction(), order).size();
  if (size > exchange.partner.pduSize) {
    throw std::length_error{"a push of " + std::to_string(size) + " bytes exceeds the PDU size"};
  }
}

// A real CPU counts from 2 as well. Whole rounds are taken, so that the number of an ended job does not soon return,
// unless the CPU is told to give the lowest free one.
std::uint16_t nextJobNumber(const State& state, Partner& partner, std::uint8_t subfunction) {
  if (state.reusesJobNumbers) {
    auto number = static_cast<std::uint16_t>(subfunction << 8 | 2);
    while (partner.jobs.contains(number)) {
      ++number;
    }
    return number;
  }
  partner.lastJobSequence =
      static_cast<std::uint8_t>(partner.lastJobSequence == 0xFF ? 2 : partner.lastJobSequence + 1);
  return static_cast<std::uint16_t>(subfunction << 8 | partner.lastJobSequence);
}

void arm(Exchange& exchange, bool armed) {
  const auto job = exchange.partner.jobs.find(wordAt(Order{exchange.request.payload()}.data, 0));
  if (job == exchange.partner.jobs.end()) {
    exchange.refuse(error::kNoSuchJob);
    return;
  }
  job->second.armed = armed;
  exchange.answerUserdata();
}

}  // namespace

Order::Order(View payload)
    : parameter{slice(payload, 4, wordAt(payload, 0))}, data{from(payload, 4 + parameter.size())} {
  if (data.size() != wordAt(payload, 2)) {
    throw std::invalid_argument{"the lengths inside a programmer command do not add up"};
  }
}

Buffer jobResult(View data) { return Builder{}.word(4).word(data.size()).bytes({0x01, 0x00, 0x00, 0x01}).append(data); }

// A single shot runs at once; a continuous job waits to be enabled, and again after every push.
void startJob(Exchange& exchange) {
  const Order order{exchange.request.payload()};
  const std::uint8_t subfunction = exchange.request.subfunction();
  const bool watchesBlock = subfunction == kBlockStatus || subfunction == kNewBlockStatus;
  if (watchesBlock && !exchange.passes(Protection::ReadWrite)) {
    return;
  }
  if (watchesBlock && !exchange.state.blocks.contains(watchedBlock(order))) {
    exchange.refuse(error::kNoSuchBlock);
    return;
  }
  checkOrder(exchange, order);
  if (std::exchange(exchange.state.nextJobReleasesPushes, false)) {
    exchange.state.pushesHeld = false;
  }

  const bool continuous = wordAt(order.parameter, 2) != 0;
  const std::uint16_t number = nextJobNumber(exchange.state, exchange.partner, subfunction);
  exchange.partner.jobs[number] = {copyOf(exchange.request.payload()), continuous, !continuous};
  exchange.answerUserdata({}, static_cast<std::uint8_t>(number));
}

void enableJob(Exchange& exchange) { arm(exchange, true); }

void disableJob(Exchange& exchange) { arm(exchange, false); }

void deleteJobs(Exchange& exchange) {
  const View numbers = Order{exchange.request.payload()}.data;
  for (std::size_t index = 1; index <= wordAt(numbers, 0); ++index) {
    if (exchange.partner.jobs.erase(wordAt(numbers, 2 * index)) == 0) {
      exchange.refuse(error::kNoSuchJob);
      return;
    }
  }
  exchange.answerUserdata();
}

// The list holds the job that asks for it.
void listJobs(Exchange& exchange) {
  constexpr std::uint8_t kSequence = 3;
  exchange.answerUserdata(jobResult(Builder{}.byte(exchange.request.subfunction()).byte(kSequence).word(0)), kSequence);
}

std::vector<Buffer> runArmedJobs(State& state, Partner& partner) {
  std::vector<Buffer> pushes;
  if (state.pushesHeld) {
    return pushes;
  }
  for (auto& [number, job] : partner.jobs) {
    if (std::exchange(job.armed, false)) {
      const UserdataHead head{kProgrammerCommands, static_cast<std::uint8_t>(number >> 8),
                              static_cast<std::uint8_t>(number)};
      pushes.push_back(userdataPush(head, resultOf(state, head.subfunction, Order{job.order})));
    }
  }
  std::erase_if(partner.jobs, [](const auto& entry) { return !entry.second.continuous; });
  return pushes;
}

}  // namespace tq4::sim

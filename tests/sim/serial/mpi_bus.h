// What a PC adapter does with whole telegrams: it joins the bus, and carries MPI connections to the CPU on it.
#pragma once

#include <map>

#include "sim/cpu.h"

namespace tq4::sim {

class MpiBus {
 public:
  explicit MpiBus(Cpu& cpu) : cpu_{cpu} {}

  // Both return telegrams for the PC, in Outgoing::pdu.
  std::vector<Outgoing> receive(View telegram);
  std::vector<Outgoing> poll();

  // The PC's acknowledge of a telegram of ours on an MPI connection.
  static bool isFinalAcknowledge(View telegram);

  // A download of SDB 0 changes these two.
  std::uint8_t cpuAddress = 2;
  std::uint8_t highestAddress = 31;
  // Userdata of more bytes goes out in parts.
  std::size_t partSize = 200;
  // So many of the next station lists do not show the CPU.
  int listsWithoutCpu = 0;
  // So many of the next jobs are refused.
  int jobsToRefuse = 0;
  // Whether the number of a telegram that the PC gave up goes to the next one, or the next is numbered on from it.
  bool givesNumberAgain = true;

  bool joined = false;
  // Sequence numbers that were not the due ones.
  std::vector<std::string> objections;

 private:
  // Why the CPU is going to drop a connection once the answer to its current job has been acknowledged.
  enum class Ending { None, MemoryReset, NewParameters };

  struct Channel {
    explicit Channel(Cpu& cpu) : session{cpu} {}

    Session session;
    bool confirmed = false;
    std::optional<std::uint8_t> lastJobNumber;
    std::uint8_t ownNumber = 0;
    // One telegram at a time is on its way; the others wait, with their command in front of the PDU.
    std::optional<std::uint8_t> unacknowledgedCommand;
    std::deque<Outgoing> waiting;
    Ending ending = Ending::None;
  };

  Buffer answerCommand(View telegram);
  Buffer connect(View telegram);
  std::vector<Outgoing> serve(std::uint8_t reference, Channel& channel, View telegram);
  void takeJob(Channel& channel, View telegram);
  void queue(Channel& channel, const std::vector<Outgoing>& fromCpu) const;
  void adoptParameters();

  Cpu& cpu_;
  // By the PC's connection reference.
  std::map<std::uint8_t, Channel> channels_;
};

}  // namespace tq4::sim

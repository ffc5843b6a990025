// What the services of the simulated CPU share. Each throws std::logic_error at a request that no client should send.
#pragma once

#include <set>

#include "sim/cpu/state.h"
#include "sim/cpu/telegram.h"

namespace tq4::sim {

// What the CPU remembers about one connection.
struct Partner {
  struct LongAnswer {
    UserdataHead head;
    Buffer rest;
    std::size_t partSize;
  };
  struct Download {
    std::string fileName;
    std::size_t announcedLength;
    Buffer received;
  };
  struct Job {
    // The payload of its request.
    Buffer order;
    bool continuous;
    // It will push once at the next trigger point.
    bool armed;
  };

  std::size_t pduSize = 240;
  bool legitimised = false;
  std::optional<LongAnswer> longAnswer;
  std::uint8_t lastDataUnit = 0;
  // What is still to be sent of the block being uploaded.
  std::optional<Buffer> upload;
  std::optional<Download> download;
  std::uint16_t lastOwnReference = 0x6400;
  // The jobs of its own that the CPU has sent on this connection, and the one that is to be asked again.
  std::set<std::uint16_t> ownJobs;
  Buffer lastOwnJob;
  std::optional<std::uint16_t> jobAskedAgain;
  // Downloaded, not yet inserted.
  Blocks passiveBlocks;
  // By job number: subfunction and sequence number.
  std::map<std::uint16_t, Job> jobs;
  std::uint8_t lastJobSequence = 1;
};

// One request and the PDUs that it causes.
struct Exchange {
  // To a job: its function code, or the given parameter and data.
  void confirm();
  void answer(View parameter, View data = {});
  // To userdata. What exceeds `partSize` waits for the follow-up requests that answerNextPart() serves.
  void answerUserdata(View payload = {}, std::uint8_t sequence = 1);
  void answerInParts(View payload, std::size_t partSize);
  void answerNextPart();
  void refuse(std::uint16_t errorWord);
  // False, after refusing, when the CPU's protection reaches that level and the partner has not given the password.
  bool passes(Protection level);

  State& state;
  Partner& partner;
  Telegram request;
  std::vector<Buffer>& output;
};

void serve(Exchange& exchange);

// variables.cpp
void readVariables(Exchange& exchange);
void writeVariables(Exchange& exchange);

// directory.cpp
void countBlocks(Exchange& exchange);
void listBlocks(Exchange& exchange);
void describeBlock(Exchange& exchange);

// transfers.cpp
void startUpload(Exchange& exchange);
void continueUpload(Exchange& exchange);
void endUpload(Exchange& exchange);
void startDownload(Exchange& exchange);
void takeDownloadPart(Exchange& exchange);
void takeDownloadEnd(Exchange& exchange);

// control.cpp
void invokeProgram(Exchange& exchange);
void stop(Exchange& exchange);
void hotRestart(Exchange& exchange);
void resetMemory(Exchange& exchange);
void readClock(Exchange& exchange);
void setClock(Exchange& exchange);
void checkPassword(Exchange& exchange);

// szl.cpp
void readSzl(Exchange& exchange);

// stacks.cpp
void readBlockStack(Exchange& exchange);
void readInterruptStack(Exchange& exchange);
void readLocalStack(Exchange& exchange);

}  // namespace tq4::sim

// The download: we ask for it, the PLC pulls the bytes with jobs of its own and says when it has them all.
#pragma once

#include "transport/dialog/exchange.h"

namespace tq4::dialog {

// One job of the PLC and the part that answers it.
struct PullSteps {
  StepCode receive;
  int notNextPart = -1;  // another job, although parts are left
  int name = -1;         // the job is about another file
  StepCode confirm;
  StepCode part;
};

struct DownloadSteps {
  Steps request;
  PullSteps first;
  PullSteps further;
  int notEnded = -1;  // another job than the closing one follows the last part
  StepCode ended;     // the reply to the closing job
  Steps insert;       // blocks only; uses Steps::function
  bool awaitsRefusedInsert = false;
};

// How a transport waits for a PLC that is writing to its memory card.
struct Pace {
  Wait answer;  // to the request
  Wait firstJob;
  Wait furtherJobs;
};

constexpr Wait kCardPause{.pauseMs = 4000};
constexpr Wait kCardTries{.tries = 10};

// A block, which is then inserted into the program.
int downloadBlock(Link& link, const BlockDownload& block, const DownloadSteps& steps, ErrorWord& error);
// A host's image of the file "F_PROGRAM". One of several parts that fills the last of them ends with an empty one.
int downloadProgram(Link& link, Bytes image, const DownloadSteps& steps, const Pace& pace, ErrorWord& error);

// The same two for an archive. They report each part to the connection's progress callback.
int downloadArchiveBlock(Link& link, const ArchiveBlock& block, const DownloadSteps& steps, const Pace& pace,
                         ErrorWord& error);
int downloadArchiveProgram(Link& link, ByteSource& image, const DownloadSteps& steps, const Pace& pace,
                           ErrorWord& error);

}  // namespace tq4::dialog

// Two numberings of the steps of a transfer, each of which two transports have in common.
#pragma once

#include "transport/dialog/download.h"
#include "transport/dialog/upload.h"

namespace tq4::dialog {

struct TransferCodes {
  UploadSteps upload;
  DownloadSteps block;
  DownloadSteps program;
};

// ISO-on-TCP and Brenta
constexpr TransferCodes countingFromOne() {
  constexpr Steps kRequest{.send = -1, .receive = -5, .header = -6, .confirm = -8};
  return {.upload = {.start = kRequest,
                     .firstSend = -10,
                     .firstReceive = -13,
                     .parts = -13,
                     .lastConfirm = -15,
                     .end = {.send = -17, .receive = -21, .header = -22, .confirm = -24}},
          .block = {.request = kRequest,
                    .first = {.receive = -10, .notNextPart = -12, .name = -13, .confirm = -14, .part = -20},
                    .further = {.receive = -24, .notNextPart = -25, .name = -26, .confirm = -27, .part = -20},
                    .notEnded = -25,
                    .ended = -30,
                    .insert = {.send = -34, .receive = -38, .function = -39, .confirm = -41}},
          .program = {.request = kRequest,
                      .first = {.receive = -10, .notNextPart = -12, .name = -13, .confirm = -15, .part = -16},
                      .further = {.receive = -24, .notNextPart = -26, .name = -27, .confirm = -28, .part = -16},
                      .notEnded = -25,
                      .ended = -30}};
}

// NetLink PRO and S7ONLINE, which confirm nothing
constexpr TransferCodes countingFromTwo() {
  constexpr Steps kRequest{.send = -2, .receive = -8, .header = -9};
  TransferCodes codes{.upload = {.start = kRequest,
                                 .firstSend = -14,
                                 .firstReceive = -20,
                                 .parts = -20,
                                 .end = {.send = -25, .receive = -31, .header = -32}},
                      .block = {.request = kRequest,
                                .first = {.receive = -14, .notNextPart = -14, .name = -15, .part = -20},
                                .further = {.receive = -26, .notNextPart = -27, .name = -28, .part = -20},
                                .notEnded = -27,
                                .ended = -33,
                                .insert = {.send = -39, .receive = -45, .function = -46}}};
  codes.program = codes.block;
  codes.program.further.name = -15;
  return codes;
}

}  // namespace tq4::dialog

// The upload of a block: start it, fetch part after part, end it.
#pragma once

#include "support/byte_stream.h"
#include "transport/dialog/exchange.h"

namespace tq4::dialog {

struct UploadSteps {
  Steps start;
  StepCode firstSend;  // of the job for the first part
  StepCode firstReceive;
  int parts = -1;  // whatever else fails before the last part is in, and a block that ends short
  StepCode lastConfirm;
  Steps end;
};

// The buffer receives the first part's answer whole, behind the link's head, and then the data of the further parts.
// Error word 521 when that does not fit.
int uploadBlock(Link& link, pdu::BlockId block, const UploadSteps& steps, ByteWriter& buffer, ErrorWord& error);

// The sink receives the bare block.
int uploadStream(Link& link, pdu::BlockId block, const UploadSteps& steps, ByteSink& sink, ErrorWord& error);

}  // namespace tq4::dialog

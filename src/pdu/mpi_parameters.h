// SDB 0 holds a CPU's place on the MPI bus, so loading it can move the CPU to another address.
#pragma once

#include <cstdint>
#include <optional>

#include "pdu/requests.h"

namespace tq4::pdu {

struct MpiParameters {
  std::uint8_t highestAddress;
  std::uint8_t plcAddress;
};

bool isSdb0(BlockId block);

// None when the image is no system data block or has no MPI record.
std::optional<MpiParameters> S7_MPIParameterAusSDBLesen(Bytes sdb);

}  // namespace tq4::pdu

#pragma once

#include "core/connection.h"
#include "tq4/mpi_v2/connection.h"

namespace tq4::archive {

// The block in the buffer of an upload, which begins with the transport's prefix and the head of the first answer.
inline Bytes uploadedBlock(const TMPI_V2Class& connection, Bytes upload) {
  std::size_t prefix = 0;
  switch (connection.UebertragungsWeg) {
    case TQ4_PC_ADAPTER: prefix = pdu::kAdapterHeadSize; break;
    case TQ4_NETLINK: prefix = 2; break;
    case TQ4_NETLINK_PRO: prefix = 3; break;
    default: break;
  }
  return ByteReader{upload}.from(prefix + pdu::kPartHeadSize);
}

}  // namespace tq4::archive

#pragma once

#include "core/connection.h"
#include "tq4/mpi_v2/connection.h"

namespace tq4 {

constexpr std::size_t kLongestUploadPrefix = pdu::kAdapterHeadSize + pdu::kPartHeadSize;

// What an upload leaves in front of the block: the transport's head and that of the first answer.
inline std::size_t uploadPrefixOf(const TMPI_V2Class& connection) {
  switch (connection.UebertragungsWeg) {
    case TQ4_PC_ADAPTER: return kLongestUploadPrefix;
    case TQ4_NETLINK: return 2 + pdu::kPartHeadSize;
    case TQ4_NETLINK_PRO: return 3 + pdu::kPartHeadSize;
    default: return pdu::kPartHeadSize;
  }
}

}  // namespace tq4

// From items to requests: as many items in each as the PDU size allows.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "core/connection.h"

namespace tq4 {

// Whether the fill byte behind an item of odd size counts when a request is filled up. Either way no request and no
// answer ever exceeds the PDU size.
enum class FillBytes { Counted, Ignored };

struct Batching {
  std::size_t pduSize = pdu::kDefaultPduSize;
  FillBytes fillBytes = FillBytes::Counted;
  bool stopsAtRefusal = false;  // no further request follows one with a refused item

  // The data of an item that fills a request on its own.
  [[nodiscard]] constexpr std::size_t longestRead() const { return pduSize - 24; }
  [[nodiscard]] constexpr std::size_t longestWrite() const { return pduSize - 36; }
};

struct ExchangeResult {
  bool failed = false;                // a request did not go through; the later ones were not sent
  std::optional<pdu::Item> rejected;  // the last item that the PLC refused
};

// `data` holds the bytes of all items back to back. Those of a refused item are left as they are.
ExchangeResult Operanden_LesenAustausch(TMPI_V2Class& connection, std::span<const pdu::Item> items, MutableBytes data,
                                        Batching batching);
ExchangeResult Operanden_SchreibenAustausch(TMPI_V2Class& connection, std::span<const pdu::Item> items, Bytes data,
                                            Batching batching);

}  // namespace tq4

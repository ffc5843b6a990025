// The stacks of a CPU that is not in RUN. Error words: 0xD081 in RUN, 519 for an empty stack, 511.
#pragma once

#include <optional>

#include "core/connection.h"
#include "pdu/stacks.h"

namespace tq4 {

constexpr std::size_t kStackAnswerCapacity = 1000;

// Each sets `stack` once the stack's answer is evaluated; when that fails (511), to the values that the evaluation
// took before it stopped (the B- and L-stacks take all or none). A CPU in RUN, a refusal or an empty stack leave it
// unset.
int GetBStackDatenVomAG(TMPI_V2Class& connection, std::optional<pdu::BlockStack>& stack, ErrorWord& error);
int GetUStackDatenVomAG(TMPI_V2Class& connection, std::uint8_t level, std::optional<pdu::InterruptStack>& stack,
                        ErrorWord& error);
int GetLStackDatenVomAG(TMPI_V2Class& connection, std::uint8_t first, std::uint8_t second,
                        std::optional<pdu::LocalStack>& stack, ErrorWord& error);

}  // namespace tq4

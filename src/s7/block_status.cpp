#include "s7/block_status.h"

#include <algorithm>

#include "pdu/szl_state.h"
#include "platform/clock.h"
#include "s7/variable_status.h"

namespace tq4 {
namespace {

constexpr std::size_t kLongestAnswer = 2000;

struct BlockStatusJob {
  std::remove_const_t<decltype(pdu::BausteinstatusKontinuierlichEinleiten)> oldTemplate =
      pdu::BausteinstatusKontinuierlichEinleiten;
  bool pushIsDue = false;
};

}  // namespace

MutableBytes blockStatusTemplate(TMPI_V2Class& connection) { return connection.state<BlockStatusJob>().oldTemplate; }

int S7_EinleitungBausteinstatusKontinuierlich(TMPI_V2Class& connection, const pdu::Watch& watch, std::string_view block,
                                              const TAufrufUmgebungStruct& environment, std::uint16_t& job,
                                              ErrorWord& error) {
  error = 0;
  connection.state<BlockStatusJob>().pushIsDue = false;
  const bool oldForm = watch.form == pdu::JobForm::Old;
  const Bytes jobTemplate =
      oldForm ? blockStatusTemplate(connection) : Bytes{pdu::BausteinstatusKontinuierlichEinleiten};
  ByteBuffer<pdu::kLongestJobRequest> request;
  if (!pdu::S7_BausteinstatusBefehlZusammenstellen(request, jobTemplate, watch, block, environment)) {
    error = errors::kBadArgument;
    return 0;
  }
  return oldForm ? connection.BausteinstatusKontinuierlichEinleiten(request.written(), job, error)
                 : connection.BausteinstatusKontinuierlichEinleiten_Neu(request.written(), job, error);
}

int S7_BausteinstatusKontinuierlichAbfragen(TMPI_V2Class& connection, const pdu::Watch& watch, std::uint16_t job,
                                            ErrorWord& error) {
  error = 0;
  bool& due = connection.state<BlockStatusJob>().pushIsDue;
  const Poll poll{pdu::kPollRequest, job, due};
  ByteBuffer<kLongestAnswer> answer;
  const int result = watch.form == pdu::JobForm::Old
                         ? connection.BausteinstatusKontinuierlichAufrufen(poll, answer, error)
                         : connection.BausteinstatusKontinuierlichAufrufen_Neu(poll, answer, error);
  if (result != 0) {
    return result;
  }

  due = error == errors::kBlockStatusPending;
  if (due) {
    for (pdu::Statement* statement : watch.statements) {
      statement->valid = 0;
    }
    return 0;
  }
  if (error != 0) {
    return abandonJob(connection, job);
  }
  if (!pdu::S7_BausteinstatusDatenAuswerten(answer.written(), watch, false)) {
    abandonJob(connection, job);
    error = errors::kEvaluation;
  }
  return 0;
}

std::optional<std::uint32_t> S7_GetBausteinStatusTimeout(TMPI_V2Class& connection) {
  using std::chrono::milliseconds;
  constexpr milliseconds kShortest{500};

  SzlQuery query{pdu::kSzlMode.id, pdu::kSzlMode.index};
  ByteBuffer<kLongestAnswer> answer;
  ErrorWord error = 0;
  const auto start = platform::clock().now();
  if (connection.InfoUeberAGAbfragen(query, answer, error) != 0 || error != 0) {
    return std::nullopt;
  }
  const auto elapsed = std::chrono::duration_cast<milliseconds>(platform::clock().now() - start);
  return static_cast<std::uint32_t>(std::max(2 * elapsed, kShortest).count());
}

}  // namespace tq4

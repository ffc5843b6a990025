// Arbitrary records and answers for the builders and evaluators of variable status, control and block status. Every
// buffer has exactly the size that its export documents.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>

#include "harness/job_records.h"
#include "pdu/block_status.h"
#include "pdu/variable_status.h"
#include "tq4/mpi_v2.h"
#include "tq4/panotest.h"

namespace {

using namespace tq4;
using Buffer = std::vector<std::uint8_t>;

// Mostly a sound push around arbitrary data, which the fuzzer would take long to find.
Buffer answerFrom(FuzzedDataProvider& input) {
  const bool framed = input.ConsumeBool();
  const std::size_t prefix = input.PickValueInArray(test::kPrefixes);
  const Buffer data = input.ConsumeBytes<std::uint8_t>(input.ConsumeIntegralInRange<std::size_t>(0, 400));
  return framed ? test::pushOf(prefix, test::toHex(data)) : data;
}

// The lengths in a finished request add up.
void checkRequest(Bytes request, std::size_t length) {
  ByteReader pdu{request.first(length).subspan(pdu::kAdapterHeadSize)};
  if (pdu::kJobParameter + pdu.u16At(pdu::kJobParameterLength) + pdu.u16At(pdu::kJobDataLength) != pdu.size()) {
    std::abort();
  }
}

void fuzzVariables(FuzzedDataProvider& input) {
  static const int id = [] {
    int created = 0;
    MPI_V2_NeueInstanzAnlegen(&created, TQ4_ISO_ON_TCP);
    return created;
  }();

  std::vector<pdu::Variable> variables;
  while (variables.size() < 400 && input.ConsumeBool()) {
    const pdu::Variable variable{.code = input.ConsumeIntegral<std::uint16_t>(),
                                 .bit = input.ConsumeIntegral<std::uint8_t>(),
                                 .inControl = input.ConsumeBool(),
                                 .inStatus = input.ConsumeBool(),
                                 .size = input.ConsumeIntegral<std::uint8_t>()};
    variables.insert(variables.end(), input.ConsumeIntegral<std::uint8_t>(), variable);
  }
  const auto count = static_cast<short>(variables.size());
  test::Records list{variables};

  Buffer control(1000);
  short length = 0;
  if (MPI_V2_MPI_SteuernVarBefehlZusammenstellen(id, control.data(), &length, list.data(), count) != 0) {
    checkRequest(control, length);
  }
  Buffer status(2000);
  unsigned short words = 0;
  if (MPI_V2_MPI_StatusVarArrayToWordArray(id, status.data(), list.data(), &words, count) != 0) {
    checkRequest(status, 2 * std::size_t{words});
  }
  ByteWriter run{control};
  pdu::S7_StatusVarZusammenhaengendBefehlAufbauen(run, list);
  pdu::S7_SteuernVarZusammenhaengendBefehlAufbauen(run, list);

  const bool itemsOnly = input.ConsumeBool();
  Buffer answer = answerFrom(input);
  length = static_cast<short>(answer.size());
  MPI_V2_MPI_StatusVarDatenVomAGAuswerten(id, answer.data(), length, list.data(), itemsOnly);
  MPI_V2_MPI_StatusVarDatenVomAGAuswerten_Zusammenhaengend(id, answer.data(), length, list.data(), itemsOnly, nullptr);
  MPI_V2_MPI_SteuernVarDatenVomAGAuswerten(id, answer.data(), length, list.data());
}

void fuzzStatements(FuzzedDataProvider& input) {
  std::vector<pdu::Statement> statements(input.ConsumeIntegralInRange<std::size_t>(0, 5));
  for (pdu::Statement& statement : statements) {
    statement.address = input.ConsumeIntegral<std::uint16_t>();
    statement.entrySize = input.ConsumeIntegral<std::uint8_t>();
    statement.request = input.ConsumeIntegral<std::uint16_t>();
    statement.skip = input.ConsumeBool();
    statement.handOver = input.ConsumeBool();
    std::fill(std::begin(statement.operands), std::end(statement.operands), input.ConsumeIntegral<std::uint8_t>());
  }
  test::Records list{statements};
  const pdu::Watch watch{list, input.ConsumeIntegral<std::uint16_t>(),
                         input.PickValueInArray({pdu::JobForm::Old, pdu::JobForm::NewWithOldWords, pdu::JobForm::New})};

  TAufrufUmgebungStruct environment{};
  input.ConsumeData(&environment, sizeof environment);
  Buffer conditions(30);
  short length = 0;
  MPI_V2_MPI_BefehlAufrufUmgebungZusammenstellen(conditions.data(), &environment, &length);

  Buffer request(2000);
  ByteWriter writer{request};
  if (pdu::S7_BausteinstatusBefehlZusammenstellen(writer, pdu::BausteinstatusKontinuierlichEinleiten, watch, "FB1",
                                                  environment)) {
    checkRequest(request, writer.size());
  }
  const bool dataOnly = input.ConsumeBool();
  pdu::S7_BausteinstatusDatenAuswerten(answerFrom(input), watch, dataOnly);
}

void fuzzMasks(FuzzedDataProvider& input) {
  const Buffer mask = input.ConsumeRemainingBytes<std::uint8_t>();
  if (mask.empty() || mask.size() > 0x10000) {
    return;
  }
  const auto highest = static_cast<unsigned short>(mask.size() - 1);
  for (const auto& [build, spacing] :
       {std::pair{&PanoTest_StatusPointerZusammenstellen, 14U}, {&PanoTest_SteuernPointerZusammenstellen, 2U}}) {
    Buffer first(std::size_t{10} * (highest / spacing + 1));
    Buffer second = first;
    unsigned short counts[2] = {};
    build(mask.data(), mask.data(), highest, highest, 240, first.data(), &counts[0], second.data(), &counts[1]);
  }

  std::vector<pdu::Variable*> list(200);
  int count = 0;
  PanoTest_VarStructsFuerStatusZusammenstellen(Buffer(128).data(), mask.data(), highest, list.data(), &count);
  if (count != 0 && list[count - 1]->address + 3 > highest) {
    std::abort();
  }
  PanoTest_StatusSteuernVarStructsLoeschen(list.data(), &count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input{data, size};
  input.PickValueInArray({fuzzVariables, fuzzStatements, fuzzMasks})(input);
  return 0;
}

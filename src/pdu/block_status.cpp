#include "pdu/block_status.h"

#include <algorithm>
#include <vector>

#include "pdu/block_names.h"
#include "support/language.h"

namespace tq4::pdu {
namespace {

constexpr std::size_t kParameterSize = 28;  // without the environment
constexpr std::size_t kEnvironmentKind = 49;
constexpr std::uint8_t kNewFormSubfunction = 0x13;
constexpr std::size_t kNewFormEntrySize = 4;  // address and request word
constexpr std::size_t kWordSize = 2;

constexpr std::uint16_t S7_AnforderungsKennungUmsetzen(std::uint16_t old) {
  const auto when = [old](unsigned oldBit, unsigned wanted) { return (old >> oldBit & 1U) != 0 ? wanted : 0U; };
  const unsigned operands = (old & kNoOperands) != 0 ? 0U : old & 0xFF00U;
  return static_cast<std::uint16_t>(operands | RequestWord::StatusWord |
                                    when(0, RequestWord::Accumulator1 | RequestWord::Accumulator2) |
                                    when(1, RequestWord::AddressRegister1) | when(2, RequestWord::AddressRegister2) |
                                    when(3, RequestWord::DbRegisters));
}

// By the high byte of an operand code; 0 for one that block status does not know.
constexpr std::size_t S7_OperandGroesseErmitteln(std::uint8_t code) {
  constexpr auto kBytes = hex("01 11 21 31 41 B1 B4 C1");
  constexpr auto kWords = hex("02 12 22 32 42 B2 B5 C2 54 64");
  constexpr auto kDoubleWords = hex("03 13 23 33 43 B3 B6 C3");
  const auto among = [code](Bytes codes) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
  return among(kBytes) ? 1 : among(kWords) ? 2 : among(kDoubleWords) ? 4 : 0;
}

std::size_t registerBytes(RequestWord word) {
  std::size_t sum = kWordSize;  // the address in front of them
  for (const auto& [wanted, size] : {std::pair{RequestWord::StatusWord, 2U},
                                     {RequestWord::Accumulator1, 4U},
                                     {RequestWord::Accumulator2, 4U},
                                     {RequestWord::AddressRegister1, 4U},
                                     {RequestWord::AddressRegister2, 4U},
                                     {RequestWord::DbRegisters, 6U}}) {
    sum += word.asksFor(wanted) ? size : 0;
  }
  return sum;
}

bool appendCallPath(ByteWriter& out, const TAufrufUmgebungStruct& environment) {
  using Caller = TAufrufUmgebungStruct::Caller;
  const auto given = [](const Caller& caller) { return caller.name[0] != '\0'; };
  if (!given(environment.block3) || (given(environment.block1) && !given(environment.block2))) {
    return false;
  }

  ByteBuffer<kLongestEnvironment> callers;
  std::size_t blocks = 0;
  std::size_t addresses = 0;
  for (const Caller* caller : {&environment.block3, &environment.block2, &environment.block1}) {
    if (given(*caller)) {
      ++blocks;
      callers.u16(caller->type).u16(caller->number);
      if (caller->address != kAnyCallAddress) {
        ++addresses;
        callers.u16(caller->address);
      }
    }
  }
  out.u16(0).u8(addresses).u8(blocks).bytes(callers.written());
  return true;
}

bool appendDbCondition(ByteWriter& out, const TAufrufUmgebungStruct& environment) {
  constexpr std::size_t kDbRegisterCount = 2;
  const auto typeOf = [](std::uint16_t db) { return db != 0 ? static_cast<std::size_t>(BlockType::DB) : 0; };
  if (environment.db1 == 0 && environment.db2 == 0) {
    return false;
  }
  out.u16(kDbRegisterCount).u8(typeOf(environment.db1)).u8(typeOf(environment.db2));
  out.u16(environment.db1).u16(environment.db2);
  return true;
}

std::size_t environmentKind(const TAufrufUmgebungStruct& environment) {
  if (environment.noEnvironment != 0) {
    return 0;
  }
  return environment.useCallPath != 0 && environment.useDbCondition != 0 ? 2 : 1;
}

using Included = std::vector<const Statement*>;

// The old form mirrors the code: a request word where each statement begins, and zeros for the rest of it.
bool appendOldForm(ByteWriter& request, const Watch& watch, Bytes environment) {
  std::size_t codeLength = 0;
  for (const Statement* statement : watch.statements) {
    if (statement->entrySize < kWordSize) {
      return false;
    }
    codeLength += statement->entrySize;
  }
  request.u16(watch.statements.front()->address).u16(codeLength).bytes(environment).u16(watch.entryRequest);
  for (const Statement* statement : watch.statements) {
    request.u16(statement->request).fill(statement->entrySize - kWordSize);
  }
  return true;
}

bool appendNewForm(ByteWriter& request, const Watch& watch, const Included& included, Bytes environment) {
  constexpr std::uint8_t kListMark = 0x80;
  constexpr std::size_t kMostStatements = 255;
  if (included.size() > kMostStatements) {
    return false;
  }

  request.u8At(kAdapterHeadSize + kSubfunction, kNewFormSubfunction);
  if (included.empty()) {
    request.u16(0).u16(0);
  } else {
    const std::size_t first = included.front()->address;
    const Statement& last = *watch.statements.back();
    request.u16(first).u16(last.address - first + last.entrySize);
  }
  request.bytes(environment).u8(kListMark).u8(included.size());
  request.u16(RequestWord{watch.entryRequest, watch.form}.inNewLayout());
  for (const Statement* statement : included) {
    request.u16(statement->address).u16(RequestWord{statement->request, watch.form}.inNewLayout());
  }
  return true;
}

}  // namespace

RequestWord::RequestWord(std::uint16_t word, JobForm form)
    : word_{form == JobForm::New ? word : S7_AnforderungsKennungUmsetzen(word)} {}

std::size_t S7_GetAnzByteFuerBestimmteDatenAnforderung(const Statement& statement, JobForm form) {
  return (form == JobForm::Old ? statement.entrySize : kNewFormEntrySize) +
         RequestWord{statement.request, form}.operandBytes();
}

std::optional<std::size_t> S7_GetAnzErwarteteBytesAusKennung(RequestWord word, Bytes operands) {
  std::size_t sum = registerBytes(word);
  ByteReader in{operands};
  for (std::size_t index = 0; index < word.operandCount(); ++index) {
    const std::size_t size = S7_OperandGroesseErmitteln(in.u8At(index * kJobOperandSize));
    if (size == 0) {
      return std::nullopt;
    }
    sum += kDataItemHeadSize + evenUp(size);
  }
  return sum;
}

std::optional<std::size_t> S7_GetAnzErwarteteBytesGesamt(const Watch& watch) {
  if (watch.statements.empty() || (watch.form == JobForm::Old && (watch.entryRequest & kNoOperands) == 0)) {
    return std::nullopt;
  }
  std::size_t sum = registerBytes({watch.entryRequest, watch.form});
  for (const Statement* statement : watch.statements) {
    if (watch.includes(*statement)) {
      const auto bytes = S7_GetAnzErwarteteBytesAusKennung({statement->request, watch.form}, statement->operands);
      if (!bytes) {
        return std::nullopt;
      }
      sum += *bytes;
    }
  }
  return sum;
}

bool S7_BefehlAufrufUmgebungZusammenstellen(ByteWriter& out, const TAufrufUmgebungStruct& environment) {
  return environment.noEnvironment != 0 || ((environment.useCallPath == 0 || appendCallPath(out, environment)) &&
                                            (environment.useDbCondition == 0 || appendDbCondition(out, environment)));
}

bool S7_BausteinstatusBefehlZusammenstellen(ByteWriter& request, Bytes jobTemplate, const Watch& watch,
                                            std::string_view block, const TAufrufUmgebungStruct& environment) {
  const std::optional<std::size_t> expected = S7_GetAnzErwarteteBytesGesamt(watch);
  const std::optional<ThreeByteId> blockId = S7_GetBausteinDreiByteKennung(block);
  const Bytes start = ByteReader{jobTemplate}.bytes(BausteinstatusKontinuierlichEinleiten.size());
  ByteBuffer<kLongestEnvironment> conditions;
  if (!expected || !blockId || start.empty() || !S7_BefehlAufrufUmgebungZusammenstellen(conditions, environment)) {
    return false;
  }
  Included included;
  std::copy_if(watch.statements.begin(), watch.statements.end(), std::back_inserter(included),
               [&](const Statement* statement) { return watch.includes(*statement); });

  request.clear();
  request.bytes(start).u8At(kAdapterHeadSize + kEnvironmentKind, environmentKind(environment)).bytes(*blockId);
  if (watch.form == JobForm::Old ? !appendOldForm(request, watch, conditions.written())
                                 : !appendNewForm(request, watch, included, conditions.written())) {
    return false;
  }
  for (const Statement* statement : included) {
    request.bytes(ByteReader{statement->operands}.bytes(RequestWord{statement->request, watch.form}.operandBytes()));
  }
  return finishJobRequest(request, kParameterSize + conditions.size(), *expected);
}

std::optional<OperandKind> S7_GetOperandenKennung(std::string_view text, bool inDb, bool forVariableStatus) {
  struct Name {
    std::string_view text;
    OperandKind kind;
  };
  static constexpr Name kOutsideDb[] = {{SPR_GetOperand_EB(), {0x1101, 1}},
                                        {SPR_GetOperand_EW(), {0x1201, 2}},
                                        {SPR_GetOperand_ED(), {0x1301, 4}},
                                        {SPR_GetOperand_AB(), {0x2101, 1}},
                                        {SPR_GetOperand_AW(), {0x2201, 2}},
                                        {SPR_GetOperand_AD(), {0x2301, 4}},
                                        {"MB", {0x0101, 1}},
                                        {"MW", {0x0201, 2}},
                                        {"MD", {0x0301, 4}},
                                        {"T", {0x5401, 2}},
                                        {SPR_GetOperand_Z(), {0x6401, 2}}};
  static constexpr Name kInVariableStatus[] = {{"DBB", {0x7101, 1}}, {"DBW", {0x7201, 2}}, {"DBD", {0x7301, 4}}};
  static constexpr Name kInBlockStatus[] = {{"DBB", {0xB101, 1}}, {"DBW", {0xB201, 2}}, {"DBD", {0xB301, 4}}};

  using Names = std::span<const Name>;
  for (const Name& name : inDb ? Names{forVariableStatus ? kInVariableStatus : kInBlockStatus} : Names{kOutsideDb}) {
    if (name.text == text) {
      return name.kind;
    }
  }
  return std::nullopt;
}

}  // namespace tq4::pdu

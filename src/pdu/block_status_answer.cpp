// A push holds the registers on entry and then, each behind its address, the statements that the CPU has executed.
#include "pdu/block_status.h"

#include "pdu/data_part.h"

namespace tq4::pdu {
namespace {

// A host's buffer begins with the length of the data, as a push carries it.
std::optional<Bytes> dataOf(Bytes answer, bool dataOnly) {
  const std::size_t pdu = jobPduOffset(answer).value_or(kAdapterHeadSize);
  const std::size_t lengthAt = dataOnly ? 0 : pdu + kJobDataLength;
  ByteReader in{answer};
  const std::size_t length = in.u16At(lengthAt);
  const std::optional<Bytes> data =
      dataOnly ? announcedData(in.from(sizeof(std::uint16_t)), length) : jobDataAt(answer, pdu + kReturnCode);
  if (!in.ok() || !data) {
    return std::nullopt;
  }
  // The CPU announces no data when it has executed none of the statements, whatever bytes stand behind the length.
  return length == 0 ? Bytes{} : *data;
}

void readRegisters(ByteReader& in, RequestWord word, Statement& statement) {
  if (word.asksFor(RequestWord::StatusWord)) {
    statement.statusWord = in.u16();
  }
  for (const auto& [wanted, value] : {std::pair{RequestWord::Accumulator1, &statement.accumulator1},
                                      {RequestWord::Accumulator2, &statement.accumulator2},
                                      {RequestWord::AddressRegister1, &statement.addressRegister1},
                                      {RequestWord::AddressRegister2, &statement.addressRegister2}}) {
    if (word.asksFor(wanted)) {
      *value = in.u32();
    }
  }
  if (word.asksFor(RequestWord::DbRegisters)) {
    statement.dbRegisterTypes = in.u16();
    statement.dbRegister1 = in.u16();
    statement.dbRegister2 = in.u16();
  }
}

void inherit(Statement& heir, const Statement& from) {
  heir.statusWord = from.statusWord;
  heir.accumulator1 = from.accumulator1;
  heir.accumulator2 = from.accumulator2;
  heir.reservedRegisters[0] = from.reservedRegisters[0];
  heir.reservedRegisters[1] = from.reservedRegisters[1];
  heir.dbRegister1 = from.dbRegister1;
  heir.dbRegister2 = from.dbRegister2;
  heir.addressRegister1 = from.addressRegister1;
  heir.addressRegister2 = from.addressRegister2;
  heir.dbRegisterTypes = from.dbRegisterTypes;
  heir.valueCount = 0;
}

// A statement has no way to mark one of its values as missing, so an item without a value fails the whole answer.
bool S7_BausteinstatusAnweisungAuswerten(ByteReader& in, JobForm form, Statement& statement) {
  const RequestWord word{statement.request, form};
  readRegisters(in, word, statement);
  if (form != JobForm::New && (statement.request & kNoOperands) == 0 && word.operandCount() == 0) {
    return false;
  }
  for (std::size_t index = 0; index < word.operandCount(); ++index) {
    const std::uint8_t returnCode = highByte(in.u16());
    const std::size_t length = in.u16();
    const std::optional<std::uint32_t> value = readValue(in, length);
    if (!value || returnCode == kItemMissing) {
      return false;
    }
    in.skip(length % 2);
    statement.values[index] = *value;
  }
  statement.valueCount = static_cast<std::uint32_t>(word.operandCount());
  return in.ok();
}

}  // namespace

bool S7_BausteinstatusDatenAuswerten(Bytes answer, const Watch& watch, bool dataOnly) {
  const std::optional<std::size_t> expected = S7_GetAnzErwarteteBytesGesamt(watch);
  const std::optional<Bytes> data = dataOf(answer, dataOnly);
  if (!expected || !data || data->size() > *expected) {
    return false;
  }

  ByteReader in{*data};
  Statement* executed = watch.statements.front();
  if (!data->empty()) {
    in.skip(sizeof executed->address);
    readRegisters(in, {watch.entryRequest, watch.form}, *executed);
    executed->reservedRegisters[0] = executed->reservedRegisters[1] = 0;
  }

  const bool newForm = watch.form != JobForm::Old;
  Statement* before = nullptr;
  for (Statement* statement : watch.statements) {
    Statement* heir = newForm && before != nullptr && before->handOver != 0 ? before : nullptr;
    before = statement;
    if (in.remaining() == 0) {
      statement->valid = 0;
      continue;
    }
    if (!watch.includes(*statement)) {
      continue;
    }

    statement->valid = 0;
    if (heir != nullptr && !watch.includes(*heir)) {
      heir->valid = 0;
    }
    if (in.u16At(in.position()) != statement->address) {
      statement->valueCount = newForm ? 0 : statement->valueCount;
      continue;
    }
    in.skip(sizeof statement->address);
    inherit(*statement, *executed);
    if (!S7_BausteinstatusAnweisungAuswerten(in, watch.form, *statement)) {
      return false;
    }
    statement->valid = 1;
    executed = statement;
    if (heir != nullptr) {
      inherit(*heir, *statement);
      heir->valid = 1;
    }
  }
  return in.ok();
}

}  // namespace tq4::pdu

// Block status: from the statements to watch to a job, and from its pushes back to the statements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "pdu/jobs.h"
#include "tq4/mpi_v2/block_status.h"

namespace tq4::pdu {

using Statement = StrukturBausteinStatus;

inline constexpr auto BausteinstatusKontinuierlichEinleiten =
    hex("00 0C FF FF FF FF "
        "32 07 00 FF FF 00 00 0C FF FF 00 01 12 08 12 41 01 00 00 00 00 00 FF 09 FF FF "
        "00 1C FF FF 00 00 00 01 00 00 FF FF 00 01 00 01 00 01 00 01 00 01 06 00 00");

constexpr std::size_t kLongestEnvironment = 30;
constexpr std::uint16_t kAnyCallAddress = 0xFFFF;

// The form of a job, and the layout in which the host gives its request words.
enum class JobForm { Old, NewWithOldWords, New };

// A request word of either layout.
class RequestWord {
 public:
  enum Register : std::uint16_t {
    StatusWord = 0x01,
    Accumulator1 = 0x02,
    Accumulator2 = 0x04,
    AddressRegister1 = 0x08,
    AddressRegister2 = 0x10,
    DbRegisters = 0x20,
  };

  RequestWord(std::uint16_t word, JobForm form);

  [[nodiscard]] std::uint16_t inNewLayout() const { return word_; }
  [[nodiscard]] bool asksFor(Register wanted) const { return (word_ & wanted) != 0; }
  [[nodiscard]] std::size_t operandCount() const { return highByte(word_); }
  [[nodiscard]] std::size_t operandBytes() const { return operandCount() * kJobOperandSize; }

 private:
  std::uint16_t word_;
};

// In a request word of the old layout
constexpr std::uint16_t kNoOperands = 0x8000;

struct Watch {
  std::span<Statement* const> statements;  // none is null
  std::uint16_t entryRequest;
  JobForm form;

  [[nodiscard]] bool includes(const Statement& statement) const { return form == JobForm::Old || statement.skip == 0; }
};

// The bytes of one statement in a job.
std::size_t S7_GetAnzByteFuerBestimmteDatenAnforderung(const Statement& statement, JobForm form);
// The bytes of one statement, and of all, in a push. None when an operand is missing or has an unknown code.
std::optional<std::size_t> S7_GetAnzErwarteteBytesAusKennung(RequestWord word, Bytes operands);
std::optional<std::size_t> S7_GetAnzErwarteteBytesGesamt(const Watch& watch);

bool S7_BefehlAufrufUmgebungZusammenstellen(ByteWriter& out, const TAufrufUmgebungStruct& environment);
bool S7_BausteinstatusBefehlZusammenstellen(ByteWriter& request, Bytes jobTemplate, const Watch& watch,
                                            std::string_view block, const TAufrufUmgebungStruct& environment);

// `dataOnly`: the bytes are not a whole answer but the length of its data and the data. Data of length 0 mark every
// statement not valid.
bool S7_BausteinstatusDatenAuswerten(Bytes answer, const Watch& watch, bool dataOnly);

struct OperandKind {
  std::uint16_t code;
  std::uint16_t size;
};

// `text` is in upper case.
std::optional<OperandKind> S7_GetOperandenKennung(std::string_view text, bool inDb, bool forVariableStatus);

}  // namespace tq4::pdu

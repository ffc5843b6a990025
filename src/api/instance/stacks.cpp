#include "tq4/mpi_v2/stacks.h"

#include "api/outputs.h"
#include "s7/stacks.h"

using namespace tq4;
using namespace tq4::api;

static_assert(sizeof(BStackDatenStruct) == 26);

namespace {

bool hasFirstEntry(BStackDatenStruct** entries) { return entries != nullptr && *entries != nullptr; }

bool store(const pdu::BlockStack& stack, BStackDatenStruct** entries, short* count) {
  for (const BStackDatenStruct& call : stack) {
    if (*entries == nullptr) {
      return false;
    }
    **entries++ = call;
  }
  *count = static_cast<short>(stack.size());
  return true;
}

struct InterruptOutputs {
  char* secondBlock;
  unsigned short* secondWord;
  char* firstBlock;
  std::array<unsigned short*, 3> firstWords;
  std::array<TQ4_ULONG*, 6> registers;
  unsigned short* statusWord;
  unsigned char* lastByte;

  [[nodiscard]] bool complete() const {
    return !anyNull(secondBlock, secondWord, firstBlock, statusWord, lastByte) &&
           std::count(firstWords.begin(), firstWords.end(), nullptr) == 0 &&
           std::count(registers.begin(), registers.end(), nullptr) == 0;
  }

  void store(const pdu::InterruptStack& stack) const {
    putText(firstBlock, stack.firstBlock);
    putText(secondBlock, stack.secondBlock);
    for (std::size_t i = 0; i < firstWords.size(); ++i) {
      *firstWords[i] = stack.firstWords[i];
    }
    for (std::size_t i = 0; i < registers.size(); ++i) {
      *registers[i] = stack.registers[i];
    }
    *secondWord = stack.secondWord;
    *statusWord = stack.statusWord;
    *lastByte = stack.lastByte;
  }
};

template <class Ask>
short rawStack(int id, unsigned char* answer, short* length, short* error, Ask ask) {
  return service(id, {answer, length, error}, [&](TMPI_V2Class& connection) {
    return answerInto(answer, kStackAnswerCapacity, length,
                      [&](ByteWriter& writer) { return ask(connection, writer); });
  });
}

}  // namespace

short MPI_V2_MPI_GetBStackDatenVomAG(int id, BStackDatenStruct** entries, short* count, short* error) {
  return service(id, {count, error}, [&](TMPI_V2Class& connection) {
    *count = 0;
    if (!hasFirstEntry(entries)) {
      errorWord(error) = errors::kBadArgument;
      return 0;
    }
    std::optional<pdu::BlockStack> stack;
    const int result = GetBStackDatenVomAG(connection, stack, errorWord(error));
    if (stack && !store(*stack, entries, count)) {
      errorWord(error) = errors::kBadArgument;
    }
    return result;
  });
}

short MPI_V2_MPI_GetUStackDatenVomAG(int id, unsigned char level, char* secondBlock, unsigned short* word56,
                                     char* firstBlock, unsigned short* word12, unsigned short* word16,
                                     unsigned short* word18, TQ4_ULONG* dword24, TQ4_ULONG* dword28, TQ4_ULONG* dword32,
                                     TQ4_ULONG* dword36, TQ4_ULONG* dword40, TQ4_ULONG* dword44, unsigned short* word50,
                                     unsigned char* byte66, short* error) {
  const InterruptOutputs outputs{
      secondBlock, word56, firstBlock, {word12, word16, word18}, {dword24, dword28, dword32, dword36, dword40, dword44},
      word50,      byte66};
  return service(id, {error}, [&](TMPI_V2Class& connection) -> int {
    if (!outputs.complete()) {
      return errors::kBadArgument;
    }
    std::optional<pdu::InterruptStack> stack;
    const int result = GetUStackDatenVomAG(connection, level, stack, errorWord(error));
    if (stack) {
      outputs.store(*stack);
    }
    return result;
  });
}

short MPI_V2_MPI_GetLStackDatenVomAG(int id, unsigned char first, unsigned char second, char* block, short* count,
                                     unsigned char* data, short* error) {
  return service(id, {block, count, data, error}, [&](TMPI_V2Class& connection) {
    std::optional<pdu::LocalStack> stack;
    const int result = GetLStackDatenVomAG(connection, first, second, stack, errorWord(error));
    if (!stack) {
      return result;
    }
    // An answer that cannot be evaluated sets only the count, to 0.
    if (*error == 0) {
      putText(block, stack->block);
      std::copy(stack->data.begin(), stack->data.end(), data);
    }
    *count = static_cast<short>(stack->data.size());
    return result;
  });
}

short MPI_V2_MPI_BStackDatenAbrufen(int id, unsigned char* answer, short* length, short* error) {
  return rawStack(id, answer, length, error, [&](TMPI_V2Class& connection, ByteWriter& writer) {
    return connection.BStackDatenAbrufen(writer, errorWord(error));
  });
}

short MPI_V2_MPI_UStackDatenAbrufen(int id, unsigned char* answer, unsigned char level, short* length, short* error) {
  return rawStack(id, answer, length, error, [&](TMPI_V2Class& connection, ByteWriter& writer) {
    return connection.UStackDatenAbrufen(level, writer, errorWord(error));
  });
}

short MPI_V2_MPI_LStackDatenAbrufen(int id, unsigned char* answer, unsigned char first, unsigned char second,
                                    short* length, short* error) {
  return rawStack(id, answer, length, error, [&](TMPI_V2Class& connection, ByteWriter& writer) {
    return connection.LStackDatenAbrufen(first, second, writer, errorWord(error));
  });
}

bool MPI_V2_MPI_BStackDatenAuswerten(int id, unsigned char* answer, BStackDatenStruct** entries, short* count,
                                     short length) {
  return count != nullptr && withConnection(id, false, [&](TMPI_V2Class&) {
           *count = 0;
           const auto stack = pdu::BStackDatenAuswerten(hostBytes(answer, length));
           return stack && hasFirstEntry(entries) && store(*stack, entries, count);
         });
}

bool MPI_V2_MPI_UStackDatenAuswerten(int id, unsigned char* answer, char* secondBlock, unsigned short* word56,
                                     char* firstBlock, unsigned short* word12, unsigned short* word16,
                                     unsigned short* word18, TQ4_ULONG* dword24, TQ4_ULONG* dword28, TQ4_ULONG* dword32,
                                     TQ4_ULONG* dword36, TQ4_ULONG* dword40, TQ4_ULONG* dword44, unsigned short* word50,
                                     unsigned char* byte66, short length) {
  const InterruptOutputs outputs{
      secondBlock, word56, firstBlock, {word12, word16, word18}, {dword24, dword28, dword32, dword36, dword40, dword44},
      word50,      byte66};
  return outputs.complete() && withConnection(id, false, [&](TMPI_V2Class&) {
           pdu::InterruptStack stack;
           const bool evaluated = pdu::UStackDatenAuswerten(hostBytes(answer, length), stack);
           outputs.store(stack);
           return evaluated;
         });
}

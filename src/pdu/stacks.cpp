#include "pdu/stacks.h"

#include "pdu/block_names.h"
#include "pdu/data_part.h"
#include "support/text.h"

namespace tq4::pdu {
namespace {

// Every stack begins with a block id, behind a head of this size.
constexpr std::size_t kHeadSize = 9;
constexpr std::size_t kIdSize = 3;

std::optional<Bytes> stackOf(Bytes answer) {
  // Unlike other data, a stack must say its length. The block stack's entries end only there, as no count tells them
  // from what trails them; the local data carry a count, and it must not reach beyond that length either.
  const std::optional<DataPart> data = dataPartOf(answer);
  if (!data || data->announcedLength == 0) {
    return std::nullopt;
  }
  return data->payload();
}

std::optional<std::string> blockAt(ByteReader& in, std::size_t offset) {
  return S7_BausteinnameAusDreiByteKennung(in.bytesAt(offset, kIdSize));
}

std::optional<BStackDatenStruct> callOf(Bytes bytes) {
  constexpr std::size_t kObByte = 15;

  ByteReader in{bytes};
  BStackDatenStruct call{};
  in.into(call.blockId);
  copyText(call.blockName, S7_BausteinnameAusDreiByteKennung(call.blockId).value_or(""));
  for (unsigned short* word : {&call.wordA, &call.wordB, &call.wordC, &call.wordD}) {
    *word = in.u16();
  }
  if (static_cast<BlockType>(call.blockId[0]) == BlockType::OB) {
    call.obByte = in.u8At(kObByte);
  }
  return in.ok() ? std::optional{call} : std::nullopt;
}

}  // namespace

std::optional<BlockStack> BStackDatenAuswerten(Bytes answer) {
  constexpr std::size_t kEntrySize = 16;
  constexpr std::size_t kLastEntrySize = 28;  // of the OB that began a priority class

  const std::optional<Bytes> data = stackOf(answer);
  if (!data) {
    return std::nullopt;
  }
  BlockStack stack;
  std::uint16_t runningNumber = 1;
  for (std::size_t offset = kHeadSize; offset < data->size();) {
    std::optional<BStackDatenStruct> call = callOf(ByteReader{*data}.from(offset));
    if (!call || (stack.empty() && call->blockName[0] == '\0')) {
      return std::nullopt;
    }
    call->runningNumber = runningNumber++;
    stack.push_back(*call);
    if (call->obByte != 0) {
      runningNumber = 1;
    }
    offset += call->obByte != 0 ? kLastEntrySize : kEntrySize;
  }
  return stack;
}

bool UStackDatenAuswerten(Bytes answer, InterruptStack& stack) {
  constexpr std::size_t kRegisters = 24;
  constexpr std::size_t kSecondBlock = 53;

  stack = {};
  const std::optional<Bytes> data = stackOf(answer);
  if (!data) {
    return false;
  }
  ByteReader in{*data};
  const std::optional<std::string> firstBlock = blockAt(in, kHeadSize);
  InterruptStack first{.firstBlock = firstBlock.value_or(""),
                       .firstWords = {in.u16At(12), in.u16At(16), in.u16At(18)},
                       .statusWord = in.u16At(50)};
  in.skip(kRegisters);
  for (std::uint32_t& value : first.registers) {
    value = in.u32();
  }
  const std::optional<std::string> secondBlock = blockAt(in, kSecondBlock);
  const std::uint16_t secondWord = in.u16At(56);
  const std::uint8_t lastByte = in.u8At(66);
  if (!firstBlock || !in.ok()) {
    return false;
  }
  stack = first;
  if (!secondBlock) {
    return false;
  }
  stack.secondBlock = *secondBlock;
  stack.secondWord = secondWord;
  stack.lastByte = lastByte;
  return true;
}

std::optional<LocalStack> LStackDatenAuswerten(Bytes answer) {
  constexpr std::size_t kByteCount = 14;

  const std::optional<Bytes> data = stackOf(answer);
  if (!data) {
    return std::nullopt;
  }
  ByteReader in{*data};
  const std::optional<std::string> block = blockAt(in, kHeadSize);
  in.skip(kByteCount);
  const Bytes bytes = in.bytes(in.u16());
  if (!block || !in.ok()) {
    return std::nullopt;
  }
  return LocalStack{*block, {bytes.begin(), bytes.end()}};
}

}  // namespace tq4::pdu

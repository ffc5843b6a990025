// Arbitrary answers for the evaluators of lists, directory, stacks and stations. Every output is an allocation of
// exactly the size that the public header asks for.
#include <memory>
#include <vector>

#include "pdu/stacks.h"
#include "pdu/szl_identity.h"
#include "tq4/mpi_v2.h"

namespace {

using Byte = unsigned char;
using Word = unsigned short;

// Lives until the end of the call to which it is passed.
template <class T>
class Room {
 public:
  explicit Room(std::size_t count = 1) : elements_{std::make_unique<T[]>(count)} {}
  operator T*() const { return elements_.get(); }  // NOLINT(google-explicit-constructor)

 private:
  std::unique_ptr<T[]> elements_;
};

template <class T>
class Records {
 public:
  explicit Records(std::size_t count) : records_(count), pointers_{records_.begin(), records_.end()} {}
  operator T**() { return pointers_.data(); }  // NOLINT(google-explicit-constructor)

 private:
  std::vector<Room<T>> records_;
  std::vector<T*> pointers_;
};

using B = Room<Byte>;
using W = Room<Word>;
using D = Room<TQ4_ULONG>;
using Short = Room<short>;
using Int = Room<int>;
using Text = Room<char>;
using Memory = Room<CPUSpeicherAngabenStruct>;

void identity(Byte* answer, short length) {
  MPI_V2_MPI_Auswerten_SZL_0000_0000(answer, length, W{5}, W{}, 5);
  MPI_V2_MPI_Auswerten_SZL_0019_0000(answer, length, B{}, B{}, B{}, B{}, B{}, B{});
  MPI_V2_MPI_Auswerten_SZL_001C_0000(answer, length, Text{500}, Text{500}, Text{500}, Text{500}, Text{500}, Text{500});
  MPI_V2_MPI_Auswerten_SZL_0011_0000(answer, Text{21}, W{}, W{}, W{}, Text{21}, B{4}, length);
  MPI_V2_MPI_Auswerten_SZL_0711_0000(answer, Text{21}, W{}, B{4}, length);
  MPI_V2_MPI_Auswerten_SZL_0111_0000(answer, Text{21}, W{}, W{}, W{}, length);
  MPI_V2_Auswerten_SZL_0132_0001(answer, length, B{}, B{}, B{}, B{}, B{}, B{}, B{}, B{}, B{}, B{}, B{});
  MPI_V2_MPI_Auswerten_SZL_0132_0004(answer, W{}, W{}, W{}, Text{50}, length);
  MPI_V2_MPI_Auswerten_SZL_0131_0002(answer, length, Room<bool>{});
}

void resources(Byte* answer, short length) {
  MPI_V2_MPI_Auswerten_SZL_0013_0000(answer, Memory{}, Memory{}, Memory{}, Memory{}, Memory{}, length);
  MPI_V2_MPI_Auswerten_SZL_0113_0001(answer, Text{20}, D{}, Int{}, D{}, D{}, length);
  MPI_V2_MPI_Auswerten_SZL_0014_0000(answer, W{}, W{}, W{}, W{}, W{}, W{}, W{}, length);
  MPI_V2_MPI_Auswerten_SZL_0015_0000(answer, W{}, W{}, W{}, W{}, W{}, W{}, W{}, W{}, W{}, W{}, length);
  MPI_V2_MPI_Auswerten_SZL_001B_0000(answer, B{}, D{}, D{}, D{}, D{}, length);
  MPI_V2_MPI_Auswerten_SZL_0021_0000(answer, length, W{}, W(length / 4));
}

void state(int id, Byte* answer, short length) {
  MPI_V2_MPI_Auswerten_SZL_00A0_0000(answer, 0x00A0, 0, Records<DiagnosePufferStruct>{3}, 3, Short{}, Short{}, Int{},
                                     length);
  MPI_V2_MPI_Auswerten_SZL_0222_0050(answer, W{}, length);
  MPI_V2_MPI_Auswerten_SZL_0222_0001(answer, W{}, W{}, W{}, W{4}, length);
  MPI_V2_MPI_Auswerten_SZL_0424_0000(answer, W{}, B{}, length);
  MPI_V2_MPI_Auswerten_SZL_0024_0000(answer, Int{}, Int{}, length);
  MPI_V2_MPI_Auswerten_SZL_C0A4_0000(id, answer, length, B{127});
  MPI_V2_MPI_Auswerten_SZL_0292_MastersystemIndex(id, answer, length, B{16});
}

void blocks(int id, Byte* answer, short length) {
  MPI_V2_MPI_Auswerten_AnzahlBausteineImAG(id, answer, length, Records<AnzahlBausteineImAGStruct>{7});
  MPI_V2_MPI_Auswerten_BausteineEinesTypsImAG(id, answer, length, Short{2100}, Short{});
  MPI_V2_MPI_BStackDatenAuswerten(id, answer, Records<BStackDatenStruct>(length / 16), Short{}, length);
  MPI_V2_MPI_UStackDatenAuswerten(id, answer, Text{10}, W{}, Text{10}, W{}, W{}, W{}, D{}, D{}, D{}, D{}, D{}, D{}, W{},
                                  B{}, length);
}

void stations(int id, std::vector<Byte> list) {
  for (const Word transport : {TQ4_NETLINK, TQ4_BRENTA_SERIAL, TQ4_NETLINK_PRO, TQ4_S7ONLINE}) {
    MPI_V2_MPI_ErreichbareTeilnehmerAuswerten(id, transport, list.data(), static_cast<Word>(list.size()),
                                              Short{list.size()}, Short{});
  }
  list.resize(300);
  MPI_V2_MPI_ErreichbareTeilnehmerAuswerten(id, TQ4_PC_ADAPTER, list.data(), 0, Short{list.size()}, Short{});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static int id = -1;
  if (size > INT16_MAX || (id == -1 && !MPI_V2_NeueInstanzAnlegen(&id, TQ4_ISO_ON_TCP))) {
    return -1;
  }
  std::vector<Byte> answer{data, data + size};
  const auto length = static_cast<short>(size);
  identity(answer.data(), length);
  resources(answer.data(), length);
  state(id, answer.data(), length);
  blocks(id, answer.data(), length);
  stations(id, answer);
  tq4::pdu::S7_Auswerten_SZL_0132_0002(answer);
  tq4::pdu::LStackDatenAuswerten(answer);
  return 0;
}

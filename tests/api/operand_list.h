#pragma once

#include <array>
#include <vector>

#include "tq4/mpi_v2.h"

namespace tq4::test {

struct Operand {
  TQ4_ULONG code;
  TQ4_ULONG address;
  TQ4_ULONG width;
  TQ4_ULONG value = 0;
  TQ4_ULONG db = 0;
};

// A mixed list in the form that the exports take. Both calls return the error word, which is 0 only on success.
struct OperandList {
  explicit OperandList(const std::vector<Operand>& operands) {
    for (const Operand& operand : operands) {
      codes.push_back(operand.code);
      addresses.push_back(operand.address);
      dbs.push_back(operand.db);
      widths.push_back(operand.width);
      given.push_back(operand.value);
    }
  }

  int write(int id) {
    unsigned short error = 0;
    const bool done = MPI_V2_Allg_MixWrite_2(id, codes.data(), addresses.data(), dbs.data(), widths.data(),
                                             given.data(), static_cast<unsigned short>(codes.size()), &error);
    return done == (error == 0) ? error : -1;
  }

  int read(int id) {
    found.assign(codes.size(), 0xBAD);
    unsigned short error = 0;
    const bool done =
        MPI_V2_Allg_MixRead_2(id, codes.data(), addresses.data(), dbs.data(), widths.data(), found.data(),
                              static_cast<unsigned short>(codes.size()), &error, &anyRejected, rejectedItem.data());
    return done == (error == 0) ? error : -1;
  }

  std::vector<TQ4_ULONG> codes, addresses, dbs, widths, given, found;
  bool anyRejected = false;
  std::array<unsigned char, 10> rejectedItem{};
};

}  // namespace tq4::test

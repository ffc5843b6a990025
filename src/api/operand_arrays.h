// Mixed lists that a host hands over as one array per field. `Word` is uint32_t or TQ4_ULONG, which differ on Windows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "api/flat/call.h"
#include "s7/operand_engine.h"

namespace tq4::api {

using ListEngine = ErrorWord (*)(TMPI_V2Class&, Operands);

template <class Word>
struct OperandArrays {
  const Word* codes;
  const Word* addresses;
  const Word* dbs;
  const Word* widths;
  std::uint16_t count;
};

// Kept in the connection, so that a host's cycle allocates nothing.
struct OperandList {
  std::vector<OperandenEintrag> operands;
};

// Runs `work` on the operands of the arrays, whose values are 0 at first.
template <class Word, class Work>
bool withOperands(int id, const OperandArrays<Word>& arrays, const Word* values, std::uint16_t* error, Work&& work) {
  constexpr std::size_t kLongestList = 3000;

  return flatCall(id, {arrays.codes, arrays.addresses, arrays.dbs, arrays.widths, values}, error,
                  [&](TMPI_V2Class& connection) -> ErrorWord {
                    if (arrays.count == 0 || arrays.count > kLongestList) {
                      return errors::kBadArgument;
                    }
                    std::vector<OperandenEintrag>& operands = connection.state<OperandList>().operands;
                    operands.resize(arrays.count);
                    for (std::size_t i = 0; i < operands.size(); ++i) {
                      operands[i] = {arrays.codes[i], arrays.addresses[i], arrays.dbs[i], arrays.widths[i], 0};
                    }
                    return work(connection, Operands{operands});
                  });
}

template <class Word, class Engine>
bool readArrays(int id, const OperandArrays<Word>& arrays, Word* values, std::uint16_t* error, Engine&& engine) {
  return withOperands(id, arrays, values, error, [&](TMPI_V2Class& connection, Operands operands) {
    std::fill_n(values, operands.size(), 0);
    const ErrorWord result = engine(connection, operands);
    for (std::size_t i = 0; i < operands.size() && result == 0; ++i) {
      values[i] = operands[i].Wert;
    }
    return result;
  });
}

template <class Word>
bool writeArrays(int id, const OperandArrays<Word>& arrays, const Word* values, std::uint16_t* error,
                 ListEngine engine) {
  return withOperands(id, arrays, values, error, [&](TMPI_V2Class& connection, Operands operands) {
    for (std::size_t i = 0; i < operands.size(); ++i) {
      operands[i].Wert = values[i];
    }
    return engine(connection, operands);
  });
}

}  // namespace tq4::api

// What the tests have the simulated PLC's program do, and the records by which they watch it.
#pragma once

#include "api/services.h"
#include "harness/job_records.h"

namespace tq4::test {

using Variable = StrukturStatusSteuernVariable;

inline Variable variable(unsigned short code, unsigned short address, unsigned char size, TQ4_ULONG value = 0,
                         unsigned short db = 0) {
  return {
      .code = code, .address = address, .db = db, .valueToWrite = value, .inControl = 1, .inStatus = 1, .size = size};
}

// OB 1 calls FC 1, which calls FC 2, and so on.
inline void stopInside(sim::Cpu& cpu, std::uint16_t innermost) {
  cpu.with([&](sim::State& state) {
    state.changeMode(sim::Mode::Stop);
    state.stack.clear();
    for (std::uint16_t number = innermost; number > 0; --number) {
      state.stack.push_back(
          {{sim::BlockType::FC, number}, 0x20, {.accumulator1 = 0xCAFEF00D, .db1 = 5}, pattern(number)});
    }
    state.stack.push_back({.block = {sim::BlockType::OB, 1}, .address = 0x0C, .priority = 1});
  });
}

// FC 5 with three statements, of which the CPU jumps over the second. The request words are in the old layout.
class WatchedBlock {
 public:
  using Statement = StrukturBausteinStatus;

  WatchedBlock(int id, bool newForm) : id_{id}, newForm_{newForm} {
    const sim::Buffer operands = hex("0201 0000 0014  B101 0005 0003");
    std::copy(operands.begin(), operands.end(), statements[2].operands);
  }

  Outcome start() {
    TAufrufUmgebungStruct environment{.noEnvironment = 1};
    Statement** list = statements.data();
    return outcomeOf([&](short* error) {
      return newForm_ ? MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich_Neu(id_, list, 3, Name{"FC5"}, &job,
                                                                              &environment, kEntry, error, false)
                      : MPI_V2_MPI_EinleitungBausteinstatusKontinuierlich(id_, list, 3, Name{"FC5"}, &job, &environment,
                                                                          kEntry, error);
    });
  }

  Outcome poll() {
    Statement** list = statements.data();
    return outcomeOf([&](short* error) {
      return newForm_ ? MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen_Neu(id_, list, 3, job, kEntry, error, false)
                      : MPI_V2_MPI_BausteinstatusKontinuierlichAufrufen(id_, list, 3, job, kEntry, error);
    });
  }

  // The first asks for the accumulators, the last for AR1 and two operands: MW 20 and DB5.DBB3.
  Records<Statement> statements{{{.address = 0x10, .entrySize = 4, .request = 0x8001},
                                 {.address = 0x14, .entrySize = 6, .request = 0x8000},
                                 {.address = 0x1A, .entrySize = 4, .request = 0x0202}}};
  unsigned short job = 0;

 private:
  // The DB registers.
  static constexpr unsigned short kEntry = 0x8008;

  int id_;
  bool newForm_;
};

}  // namespace tq4::test

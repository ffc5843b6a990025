/*
 * Builds a list of steps, each pairing a call into the library with the data it must bring.
 * Preparing a step sets up the simulated CPU and records the right data at once; the call itself
 * runs later, when the caller invokes it. Steps therefore share the CPU's memory, and none may
 * change what another has recorded: reads use the flags, writes the outputs. The lambdas hold the
 * station by reference, so it must outlive the steps.
 */
#include "robustness/session.h"

#include "harness/hex.h"
#include "tq4/flat.h"
#include "tq4/mpi_v2.h"

namespace tq4::test {
namespace {

using sim::Area;
using sim::Buffer;
using Data = std::optional<Buffer>;

constexpr std::uint16_t kOperandBytes = 8;

// Keeps a reported error apart from an empty result: the first gives no value, the second an empty
// buffer.
Data dataIf(bool succeeded, Buffer data) { return succeeded ? Data{std::move(data)} : std::nullopt; }

Step read(const char* name, Station& station, std::uint16_t start, bool byStatus) {
  return {name,
          [&station, start, byStatus] {
            Buffer values(kOperandBytes);
            std::uint16_t error = 0;
            const bool done = byStatus
                                  ? MPI_A_ReadMerkerByte(station.id(), start, kOperandBytes, values.data(), &error)
                                  : MPI6_ReadByte(station.id(), 'M', start, values.data(), kOperandBytes, 0, &error);
            return dataIf(done, values);
          },
          station.cpu.read({Area::Flags, start}, kOperandBytes)};
}

// The result is what the CPU's outputs hold afterwards, not what the library claims. The lambda
// owns a copy of the values, since it outlives this function.
Step write(const char* name, Station& station, std::uint16_t start, bool byControl) {
  const Buffer values = pattern(kOperandBytes);
  return {name,
          [&station, start, byControl, values] {
            std::uint16_t error = 0;
            const bool done = byControl
                                  ? MPI_A_WriteAusgangsByte(station.id(), start, kOperandBytes, values.data(), &error)
                                  : MPI6_WriteByte(station.id(), 'A', start, values.data(), kOperandBytes, 0, &error);
            return dataIf(done, station.cpu.read({Area::Outputs, start}, kOperandBytes));
          },
          values};
}

Step szlInTwoParts(Station& station) {
  // Ten records of 34 bytes and the head of 8 make 348 bytes, while one answer over ISO brings
  // 214. The head expected below names the id 001C, index 0, the record length 0x22 = 34 and the
  // count 0x0A = 10.
  const Buffer records = pattern(10 * 34);
  station.cpu.setSzl(0x001C, 0, sim::Szl{34, records});
  return {"SZL",
          [&station] {
            Buffer list(1000);
            unsigned short length = 0;
            short error = 0;
            const short result = MPI_V2_MPI_GetIdentifikationsSZL(station.id(), list.data(), 1000, &length, &error);
            list.resize(length);
            return dataIf(result == 0 && error == 0, list);
          },
          sim::Builder{}.append(hex("001C 0000 0022 000A")).append(records)};
}

Step blockList(Station& station) {
  // Ascending, as the result is compared in order, and below 256, as the numbers found are
  // narrowed to bytes for the comparison.
  const Buffer numbers{3, 5, 200};
  for (const std::uint8_t number : numbers) {
    station.cpu.putDb(number, Buffer(2));
  }
  return {"block list",
          [&station] {
            std::vector<std::uint16_t> found(TQ4_MAX_BLOCKS_OF_A_TYPE);
            std::uint32_t count = 0;
            std::uint16_t error = 0;
            const bool done = MPI6_GetDBInPlc(station.id(), found.data(), &count, &error);
            return dataIf(done, {found.begin(), found.begin() + count});
          },
          numbers};
}

// The lambda is mutable and the name an array, because the library takes both through pointers to
// data that is not const.
Step downloadInTwoParts(Station& station) {
  constexpr sim::BlockId kFc12{sim::BlockType::FC, 12};
  Buffer image = sim::makeBlock(kFc12, pattern(200));
  return {"download",
          [&station, image, kFc12]() mutable {
            char name[] = "FC12";
            short error = 0;
            const short result = MPI_V2_MPI_BausteinInAGUebertragen(station.id(), image.data(), name, &error);
            return dataIf(result == 0 && error == 0, station.cpu.block(kFc12).value_or(Buffer{}));
          },
          image};
}

Step uploadInTwoParts(Station& station, const Transport& transport) {
  const Buffer image = sim::makeBlock({sim::BlockType::FB, 7}, pattern(210));
  station.cpu.putBlock(image);
  return {"upload",
          [&station, head = transport.answerPrefix + 18] {
            Buffer buffer(1000);
            unsigned short length = 0;
            short error = 0;
            const short result = MPI_V2_MPI_BausteinEmpfangen(station.id(), hex("'0E00007'").data(), buffer.data(),
                                                              &length, 1000, &error);
            // `head` bytes precede the block in the buffer. The buffer is kept at least that long,
            // so that cutting them off stays within it when a failed call leaves the length at 0.
            buffer.resize(std::max<std::size_t>(length, head));
            return dataIf(result == 0 && error == 0, sim::copyOf(sim::from(buffer, head)));
          },
          image};
}

// The right time is copied while the step is built, so nothing may set the CPU's clock before the
// step runs.
Step clock(Station& station) {
  return {"clock",
          [&station] {
            Buffer time(8);
            short error = 0;
            const short result = MPI_V2_MPI_UhrzeitAuslesen(station.id(), time.data(), &error);
            return dataIf(result == 0 && error == 0, time);
          },
          station.cpu.with([](sim::State& state) { return sim::copyOf(state.clock); })};
}

}  // namespace

// Reads come in pairs of one shape, so that an answer which is taken for the next one shows.
std::vector<Step> prepareSession(Station& station, const Transport& transport) {
  // Has to come before the steps are built, since read() takes its right data from these flags.
  // The highest step reads bytes 60 to 67.
  station.cpu.write({Area::Flags, 0}, pattern(100));
  std::vector<Step> steps{read("status", station, 0, true),
                          read("second status", station, 20, true),
                          write("control", station, 0, true),
                          szlInTwoParts(station),
                          blockList(station),
                          downloadInTwoParts(station),
                          uploadInTwoParts(station, transport),
                          clock(station)};
  if (transport.offers(Service::Variables)) {
    // Both write steps send the same pattern, so they need separate places, outputs 0 to 7 and 20
    // to 27: at a shared one, a lost second write would pass unnoticed.
    steps.insert(steps.begin(), {read("read", station, 40, false), read("second read", station, 60, false),
                                 write("write", station, 20, false)});
  }
  return steps;
}

}  // namespace tq4::test

// The lists in which a CPU tells how it is doing: mode, diagnostic buffer, cycle times, DP stations.
#pragma once

#include <array>

#include "pdu/szl.h"
#include "tq4/mpi_v2/szl_state.h"

namespace tq4::pdu {

constexpr SzlName kSzlMode{0x0424, 0};
constexpr SzlName kSzlDiagnosticBuffer{0x00A0, 0};
constexpr SzlName kSzlLatestDiagnostics{0x01A0, 100};
constexpr SzlName kSzlCycle{0x0222, 0x0001};      // the start information of OB 1
constexpr SzlName kSzlTimeError{0x0222, 0x0050};  // and that of OB 80

struct OperatingMode {
  std::uint16_t event;
  std::uint8_t mode;

  [[nodiscard]] constexpr bool isRun() const { return mode == 8; }
  [[nodiscard]] constexpr bool isStop() const { return mode >= 1 && mode <= 4; }
};

std::optional<OperatingMode> S7_Auswerten_SZL_0424_0000(Bytes answer);

struct RestartKinds {
  bool first;
  bool second;
};

// Reads list 0x0424 too.
std::optional<RestartKinds> S7_Auswerten_SZL_0024_0000(Bytes answer);

constexpr std::size_t kDiagnosticRecordLength = 20;

struct DiagnosticBuffer {
  std::vector<DiagnosePufferStruct> entries;
  std::size_t announced = 0;
};

// From the first answer with the records of the further ones behind it, which may end early. None without an entry.
std::optional<DiagnosticBuffer> S7_Auswerten_SZL_00A0_0000(Bytes answer, SzlName name);

std::optional<std::uint16_t> S7_Auswerten_SZL_0222_0050(Bytes answer);

// In milliseconds.
struct CycleTimes {
  std::uint16_t previous;
  std::uint16_t shortest;
  std::uint16_t longest;
  std::array<std::uint8_t, 8> start;  // DATE_AND_TIME
};

std::optional<CycleTimes> S7_Auswerten_SZL_0222_0001(Bytes answer);

// These two give the one record as it stands: 127 and 16 bytes.
std::optional<Bytes> S7_Auswerten_SZL_C0A4_0000(Bytes answer);
std::optional<Bytes> S7_Auswerten_SZL_0292_MastersystemIndex(Bytes answer);

}  // namespace tq4::pdu

// A project archive into the CPU and back. include/tq4/mpi_v2/archives.h explains the results and error words.
#pragma once

#include <string_view>

#include "archive/descriptor.h"
#include "core/connection.h"

namespace tq4::archive {

constexpr int kNoSuchFile = -500;
constexpr int kEmptyFile = -501;
constexpr int kModeNotRead = -504;
constexpr int kTransferFailed = -505;
constexpr int kArchiveNotFetched = -506;

constexpr ErrorWord kCardTooSmall = 523;
constexpr ErrorWord kNoExtension = 524;
constexpr ErrorWord kFileNotOpened = 525;

struct Project {
  std::string_view fileName;
  std::uint16_t blockNumber;
  Texts texts;
};

int Archiv_DateiInEEPROMSenden(TMPI_V2Class& connection, const Project& project, Bytes additional, ErrorWord& error);
int Archiv_ProjektInMMCSenden(TMPI_V2Class& connection, const Project& project, ErrorWord& error);

// The file is `stem`, a dot and the archive's extension; `extension` is set as soon as that is known.
int Archiv_SDB32769EmpfangenUndAlsDateiAblegen(TMPI_V2Class& connection, std::string_view stem, std::string& extension,
                                               TQ4_PROGRESS_CALLBACK progress, ErrorWord& error);

}  // namespace tq4::archive

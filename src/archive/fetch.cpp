// The CPU's archive into a file.
#include <fstream>

#include "archive/archive_block.h"
#include "archive/archives.h"
#include "archive/upload_prefix.h"
#include "platform/files.h"
#include "s7/blocks.h"
#include "s7/szl.h"

namespace tq4::archive {
namespace {

constexpr std::uint16_t kArchiveBlock = 32769;

// Sets the error word when it does not.
bool holds(TMPI_V2Class& connection, std::uint16_t sdb, ErrorWord& error) {
  if (!S7_BausteinVorhanden(connection, "SDB" + std::to_string(sdb), error) && error == 0) {
    error = errors::kNoSuchBlock;
  }
  return error == 0;
}

int readExtension(TMPI_V2Class& connection, std::string& extension, ErrorWord& error) {
  // Enough for any descriptor with an extension of three characters.
  ByteBuffer<800> upload;
  if (connection.BausteinEmpfangen(sdbId(kDescriptorBlock), upload, error) != 0) {
    return kTransferFailed;
  }
  if (error == 0) {
    const Bytes descriptor = ByteReader{upload.written()}.from(uploadPrefixOf(connection));
    extension = Archiv_SDB32768DateiendungErmitteln(descriptor).value_or("");
    error = extension.empty() ? kNoExtension : 0;
  }
  return 0;
}

int fetchInto(TMPI_V2Class& connection, std::string_view fileName, ErrorWord& error) {
  std::ofstream file{platform::hostPath(fileName), std::ios::binary};
  if (!file) {
    error = errors::kOutOfMemory;
    return 0;
  }
  ArchiveSink sink{file, [&](std::size_t written) { connection.reportProgress(written); }};
  const int result = connection.SDB32769Empfangen(sdbId(kArchiveBlock), sink, error);
  file.close();
  // A refusal at the start is told by its error word alone. A part of an archive must not pass for the whole.
  const bool refused = error != 0 && !sink.begun();
  return result == 0 && !file.fail() && (sink.complete() || refused) ? 0 : kArchiveNotFetched;
}

}  // namespace

int Archiv_SDB32769EmpfangenUndAlsDateiAblegen(TMPI_V2Class& connection, std::string_view stem, std::string& extension,
                                               TQ4_PROGRESS_CALLBACK progress, ErrorWord& error) {
  if (stem.empty()) {
    error = errors::kBadArgument;
    return 0;
  }
  pdu::OperatingMode mode{};
  if (readOperatingMode(connection, mode, error) != 0) {
    return kModeNotRead;
  }
  if (error != 0) {
    return 0;
  }
  connection.FortschrittsanzeigeCallBack = progress;
  if (!mode.isStop()) {
    error = errors::kWrongOperatingMode;
    return 0;
  }
  if (!holds(connection, kDescriptorBlock, error)) {
    return 0;
  }
  if (const int result = readExtension(connection, extension, error); result != 0 || error != 0) {
    return result;
  }
  return holds(connection, kArchiveBlock, error) ? fetchInto(connection, std::string{stem} + '.' + extension, error)
                                                 : 0;
}

}  // namespace tq4::archive

// An archive into the CPU.
#include <fstream>

#include "archive/archive_block.h"
#include "archive/archives.h"
#include "pdu/block_names.h"
#include "pdu/szl_resources.h"
#include "platform/files.h"
#include "s7/szl.h"
#include "support/utility.h"

namespace tq4::archive {
namespace {

class Sender {
 public:
  Sender(TMPI_V2Class& connection, Form form, const Project& project, Bytes additional, ErrorWord& error)
      : connection_{connection}, form_{form}, project_{project}, additional_{additional}, error_{error} {}

  int run() {
    error_ = 0;
    for (const auto step : {&Sender::measureFile, &Sender::checkCapacity, &Sender::checkMode, &Sender::describe}) {
      if (const int result = (this->*step)(); result != 0 || error_ != 0) {
        return result;
      }
    }
    std::ifstream file{platform::hostPath(project_.fileName), std::ios::binary};
    if (!file) {
      return refuse(kFileNotOpened);
    }
    return (form_ == Form::MemoryCard ? ontoCard(file) : intoLoadMemory(file)) != 0 ? kTransferFailed : 0;
  }

 private:
  int refuse(ErrorWord reason) {
    error_ = reason;
    return 0;
  }

  int measureFile() {
    if (!U_DateiVorhanden(project_.fileName)) {
      return kNoSuchFile;
    }
    fileSize_ = U_GetFileSizeBytes(project_.fileName);
    if (fileSize_ == 0) {
      return kEmptyFile;
    }
    const bool announceable =
        form_ == Form::LoadMemory || sentSize(fileSize_) + blockSize(form_, 0) <= pdu::kLongestAnnouncedLength;
    return announceable ? 0 : refuse(kCardTooSmall);
  }

  int checkCapacity() {
    pdu::MemoryAreas areas{};
    const int result = readSzl(connection_, pdu::kSzlMemory, pdu::S7_Auswerten_SZL_0013_0000, areas, error_);
    capacity_ = areas[pdu::kPluggedLoadMemory].totalSize;
    return result == 0 && error_ == 0 && sentSize(fileSize_) > capacity_ ? refuse(kCardTooSmall) : result;
  }

  int checkMode() {
    pdu::OperatingMode mode{};
    if (readOperatingMode(connection_, mode, error_) != 0) {
      return kModeNotRead;
    }
    return error_ == 0 && !mode.isStop() ? refuse(errors::kWrongOperatingMode) : 0;
  }

  int describe() {
    const std::uint64_t size = sentSize(fileSize_);
    if (!Archiv_SDB32768Zusammenstellen(form_, {project_.texts, static_cast<std::uint32_t>(size), now_}, descriptor_)) {
      return refuse(errors::kEvaluation);
    }
    // The archive's head and footer need no room by the CPU's reckoning, but must not make a length overflow.
    const std::uint64_t load = size + descriptor_.size() + additional_.size();
    return load > capacity_ || load + blockSize(form_, 0) > UINT32_MAX ? refuse(kCardTooSmall) : 0;
  }

  int intoLoadMemory(std::istream& file) {
    ArchiveSource image{
        form_,      project_.blockNumber, now_, file, static_cast<std::size_t>(fileSize_), descriptor_.written(),
        additional_};
    return connection_.DateiInEEPROMSenden(image, error_);
  }

  int ontoCard(std::istream& file) {
    ArchiveSource image{form_, project_.blockNumber, now_, file, static_cast<std::size_t>(fileSize_)};
    return connection_.ProjektInMMCSenden(
        {sdbId(project_.blockNumber), lengthText(image.size()), image},
        {sdbId(kDescriptorBlock), lengthText(descriptor_.size()), descriptor_.written()}, error_);
  }

  // For a size up to pdu::kLongestAnnouncedLength.
  [[nodiscard]] pdu::LengthText lengthText(std::size_t size) const {
    return pdu::S7_BausteinLaengeText_Long(static_cast<std::uint32_t>(size),
                                           static_cast<std::uint32_t>(codeLength(form_)))
        .value_or(pdu::LengthText{});
  }

  TMPI_V2Class& connection_;
  const Form form_;
  const Project& project_;
  const Bytes additional_;
  ErrorWord& error_;

  const pdu::TimeStamp now_ = pdu::S7_ZeitstempelAufteilen(pdu::S7_ZeitJetzt()).first;
  std::uint64_t fileSize_ = 0;
  std::uint64_t capacity_ = 0;
  ByteBuffer<kLongestDescriptor> descriptor_;
};

}  // namespace

int Archiv_DateiInEEPROMSenden(TMPI_V2Class& connection, const Project& project, Bytes additional, ErrorWord& error) {
  return Sender{connection, Form::LoadMemory, project, additional, error}.run();
}

int Archiv_ProjektInMMCSenden(TMPI_V2Class& connection, const Project& project, ErrorWord& error) {
  return Sender{connection, Form::MemoryCard, project, {}, error}.run();
}

}  // namespace tq4::archive

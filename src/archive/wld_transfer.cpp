#include "archive/wld_transfer.h"

#include "archive/upload_prefix.h"
#include "archive/wld_file.h"
#include "s7/blocks.h"
#include "support/utility.h"

namespace tq4::wld {
namespace {

constexpr ErrorWord kNoSuchFile = 712;
constexpr ErrorWord kAlreadyInPlc = 713;
constexpr ErrorWord kSearchFailed = 714;
constexpr ErrorWord kDownloadFailed = 715;
constexpr ErrorWord kAlreadyInFile = 717;
constexpr ErrorWord kNotInPlc = 718;
constexpr ErrorWord kTooManyDbs = 719;

// The same on every transport.
constexpr std::size_t kLongestUpload = UINT16_MAX - kLongestUploadPrefix;

std::string nameOf(std::uint16_t db) { return "DB" + std::to_string(db); }

}  // namespace

ErrorWord downloadDb(TMPI_V2Class& connection, std::string_view fileName, std::uint16_t db, bool overwrite) {
  if (!U_DateiVorhanden(fileName)) {
    return kNoSuchFile;
  }
  std::vector<std::uint8_t> image;
  ErrorWord error = WLD_BausteinLesen(fileName, pdu::threeByteId(pdu::BlockType::DB, db), image);
  if (error != 0) {
    return error;
  }
  if (S7_BausteinVorhanden(connection, nameOf(db), error) && !overwrite) {
    return kAlreadyInPlc;
  }
  if (error != 0) {
    return kSearchFailed;
  }
  return S7_BausteinAbbildInAGUebertragen(connection, image, nameOf(db), error) != 0 ? kDownloadFailed : error;
}

ErrorWord uploadDb(TMPI_V2Class& connection, std::string_view fileName, std::uint16_t db) {
  const pdu::ThreeByteId block = pdu::threeByteId(pdu::BlockType::DB, db);
  bool inFile = false;
  ErrorWord error = U_DateiVorhanden(fileName) ? WLD_BausteinVorhanden(fileName, block, inFile) : 0;
  if (inFile || error != 0) {
    return inFile ? kAlreadyInFile : error;
  }
  if (!S7_BausteinVorhanden(connection, nameOf(db), error)) {
    return kNotInPlc;
  }

  const std::size_t prefix = uploadPrefixOf(connection);
  std::vector<std::uint8_t> buffer(prefix + kLongestUpload);
  ByteWriter upload{buffer};
  if (connection.BausteinEmpfangen(pdu::sevenByteId(block), upload, error) != 0) {
    return errors::kCommunication;
  }
  if (error != 0) {
    return error;
  }

  // The file's next image is found by this one's length, so nothing may go in that is not what its head says.
  const Bytes received = ByteReader{upload.written()}.from(prefix);
  const std::optional<ImageHead> head = headOf(received);
  const Bytes image = ByteReader{received}.bytes(head ? head->length : 0);
  return headOf(image) && head->block == block ? WLD_BausteinAnhaengen(fileName, image) : kNotInPlc;
}

ErrorWord listDbs(std::string_view fileName, std::size_t capacity, std::vector<std::uint16_t>& numbers) {
  if (!U_DateiVorhanden(fileName)) {
    return kNoSuchFile;
  }
  const ErrorWord failure = WLD_DBNummernAuflisten(fileName, numbers);
  return failure == 0 && numbers.size() > capacity ? kTooManyDbs : failure;
}

}  // namespace tq4::wld

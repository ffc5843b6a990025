#include "archive/wld_file.h"

#include <filesystem>
#include <fstream>

#include "pdu/block_image.h"
#include "platform/files.h"
#include "support/utility.h"

namespace tq4::wld {
namespace {

namespace fs = std::filesystem;

// The file is walked in pieces of this size, which hold all that is needed of a head.
constexpr std::size_t kPieceSize = 14;

struct Image : ImageHead {
  std::uint64_t offset;
};

// Fewer bytes where the file ends.
std::vector<std::uint8_t> readOn(std::istream& file, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

std::vector<std::uint8_t> readAt(const fs::path& path, std::uint64_t offset, std::size_t count) {
  std::ifstream file{path, std::ios::binary};
  return readOn(file.seekg(static_cast<std::streamoff>(offset)), count);
}

bool writeAt(const fs::path& path, std::uint64_t offset, Bytes bytes) {
  std::ofstream file{path, std::ios::binary | std::ios::in};
  file.seekp(static_cast<std::streamoff>(offset)) << asText(bytes);
  file.close();
  return file.good();
}

// Shows the images to `visit` until it returns false.
template <class Visit>
ErrorWord walk(const fs::path& path, Visit visit) {
  std::ifstream file{path, std::ios::binary};
  if (!file) {
    return kFileFailure;
  }
  for (std::uint64_t offset = 0;;) {
    const std::vector<std::uint8_t> piece = readOn(file, kPieceSize);
    const std::optional<ImageHead> head = headOf(piece);
    if (file.bad()) {
      return kFileFailure;
    }
    if (!head && offset == 0) {
      return kNoWldFile;
    }
    if (piece.size() < kPieceSize || (head && head->block[0] == 0)) {
      return 0;
    }
    if (!head) {
      offset += kPieceSize;
      continue;
    }
    if (head->length < kPieceSize) {
      return kNoWldFile;
    }
    if (!visit(Image{*head, offset})) {
      return 0;
    }
    offset += head->length;
    file.seekg(static_cast<std::streamoff>(offset));
  }
}

ErrorWord find(const fs::path& path, const pdu::ThreeByteId& block, std::optional<Image>& found) {
  return walk(path, [&](const Image& image) {
    if (image.block == block) {
      found = image;
    }
    return !found;
  });
}

ErrorWord create(const fs::path& path, Bytes image) {
  if (!std::ofstream{path, std::ios::binary | std::ios::app}) {
    return kFileFailure;
  }
  if (writeAt(path, 0, image)) {
    return 0;
  }
  std::error_code ignored;
  fs::remove(path, ignored);
  return kFileFailure;
}

}  // namespace

std::optional<ImageHead> headOf(Bytes image) {
  ByteReader in{image};
  if (image.size() < kPieceSize || in.u16At(0) != pdu::image::kMark) {
    return std::nullopt;
  }
  in.skip(pdu::image::kBlockId);
  return ImageHead{{in.u8(), in.u8(), in.u8()}, in.u32At(pdu::image::kLoadLength)};
}

ErrorWord WLD_BausteinLesen(std::string_view fileName, const pdu::ThreeByteId& block,
                            std::vector<std::uint8_t>& image) {
  const fs::path path = platform::hostPath(fileName);
  std::optional<Image> found;
  if (const ErrorWord failure = find(path, block, found); !found) {
    return failure != 0 ? failure : kNotInFile;
  }
  if (found->length > UINT16_MAX) {
    return kBlockTooBig;
  }
  image = readAt(path, found->offset, found->length);
  return image.size() == found->length ? 0 : kFileFailure;
}

ErrorWord WLD_BausteinVorhanden(std::string_view fileName, const pdu::ThreeByteId& block, bool& present) {
  std::optional<Image> found;
  const ErrorWord failure = find(platform::hostPath(fileName), block, found);
  present = found.has_value();
  return failure;
}

ErrorWord WLD_DBNummernAuflisten(std::string_view fileName, std::vector<std::uint16_t>& numbers) {
  return walk(platform::hostPath(fileName), [&](const Image& image) {
    ByteReader id{image.block};
    if (static_cast<pdu::BlockType>(id.u8()) == pdu::BlockType::DB) {
      numbers.push_back(id.u16());
    }
    return true;
  });
}

ErrorWord WLD_BausteinAnhaengen(std::string_view fileName, Bytes image) {
  const fs::path path = platform::hostPath(fileName);
  std::error_code problem;
  if (!U_DateiVorhanden(fileName)) {
    return fs::exists(fs::symlink_status(path, problem)) ? kFileFailure : create(path, image);
  }

  std::uint64_t end = 0;
  const ErrorWord failure = walk(path, [&](const Image& last) {
    end = last.offset + last.length;
    return true;
  });
  const std::uint64_t size = fs::file_size(path, problem);
  if (failure != 0 || problem) {
    return failure != 0 ? failure : kFileFailure;
  }
  // Whatever came behind a block that is cut short would be taken for the rest of it.
  if (end > size) {
    return kNoWldFile;
  }
  const std::vector<std::uint8_t> tail = readAt(path, end, static_cast<std::size_t>(size - end));
  if (tail.size() != size - end) {
    return kFileFailure;
  }

  // Zero padding makes way; anything else moves back.
  const bool isPadding = std::all_of(tail.begin(), tail.end(), [](std::uint8_t byte) { return byte == 0; });
  if (writeAt(path, end, image) && (isPadding || writeAt(path, end + image.size(), tail))) {
    return 0;
  }
  fs::resize_file(path, size, problem);
  writeAt(path, end, tail);
  return kFileFailure;
}

}  // namespace tq4::wld

#include <cstdlib>
#include <sstream>

#include "archive/archive_block.h"
#include "archive/descriptor.h"

// Whatever a PLC calls a descriptor, its extension cannot lead out of the folder; and of whatever it calls an archive
// block, the file gets a run of the bytes that follow the head.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tq4::archive;
  const tq4::Bytes block{data, size};

  const auto extension = Archiv_SDB32768DateiendungErmitteln(block);
  if (extension && (extension->empty() || extension->size() > 3 || extension->find_first_of("/\\:") < 3)) {
    std::abort();
  }

  std::ostringstream file;
  ArchiveSink sink{file, [](std::size_t) {}};
  const std::size_t cut = size == 0 ? 0 : data[0] % size;
  sink.write(block.first(cut));
  sink.write(block.subspan(cut));
  const std::string written = file.str();
  if (!written.empty() && tq4::asText(block).substr(data[35] == 6 ? 42 : 38, written.size()) != written) {
    std::abort();
  }
  return 0;
}

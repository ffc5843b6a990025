#include <cstdlib>

#include "archive/wld_file.h"
#include "harness/temp_folder.h"
#include "sim/cpu/block.h"

// Whatever a file holds, every walk over it ends; and a DB that it lacks is either found again after it has been added,
// behind all the others, or has left the file as it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tq4;
  static const test::TempFolder folder;
  static const sim::Buffer added = sim::makeBlock({sim::BlockType::DB, 1}, {});
  const pdu::ThreeByteId block = pdu::threeByteId(pdu::BlockType::DB, 1);
  const std::string name = folder.write("card.wld", {data, size});

  std::vector<std::uint16_t> before;
  std::vector<std::uint8_t> image;
  wld::WLD_DBNummernAuflisten(name, before);
  if (wld::WLD_BausteinLesen(name, block, image) != wld::kNotInFile) {
    return 0;
  }

  bool sound = false;
  if (wld::WLD_BausteinAnhaengen(name, added) == 0) {
    std::vector<std::uint16_t> after;
    before.push_back(1);
    sound = wld::WLD_DBNummernAuflisten(name, after) == 0 && after == before &&
            wld::WLD_BausteinLesen(name, block, image) == 0 && image == added;
  } else {
    sound = sameBytes(folder.read("card.wld"), {data, size});
  }
  if (!sound) {
    std::abort();
  }
  return 0;
}

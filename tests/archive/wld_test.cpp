#include <filesystem>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "api/services.h"
#include "harness/temp_folder.h"
#include "tq4/flat.h"

namespace tq4::test {
namespace {

using sim::BlockType;
using sim::Buffer;
using testing::ElementsAre;
using testing::FieldsAre;

Buffer db(std::uint16_t number, std::size_t size = 10) {
  return sim::makeBlock({BlockType::DB, number}, pattern(size, static_cast<std::uint8_t>(number)));
}

Buffer joined(std::initializer_list<Buffer> pieces) {
  sim::Builder all;
  for (const Buffer& piece : pieces) {
    all.append(piece);
  }
  return all;
}

Buffer withLength(Buffer image, std::size_t length) {
  sim::setWord(image, 10, length);
  return image;
}

class WldFile : protected Connected {
 protected:
  using Connected::Connected;

  void fill(const Buffer& contents) { folder.write("card.wld", contents); }
  Buffer contents() { return folder.read("card.wld"); }

  int upload(std::uint16_t number) { return flat(MPI6_ReadDBFromPlcAndWriteToWld, name.c_str(), number); }
  int download(std::uint16_t number, std::uint8_t overwrite = 0) {
    return flat(MPI6_WriteDBFromWldToPlc, name.c_str(), number, overwrite);
  }
  auto list(std::uint16_t capacity = 10) {
    std::vector<std::uint16_t> numbers(capacity + 1U);
    std::uint16_t count = 1;
    const int error = flat(MPI6_GetDBNrInWldFile, name.c_str(), numbers.data(), &count, capacity);
    numbers.resize(count);
    return std::tuple{error, numbers};
  }

  TempFolder folder;
  const std::string name = folder.file("card.wld");
};

class WldTransfer : public testing::TestWithParam<Transport>, protected WldFile {
 protected:
  WldTransfer() : WldFile{GetParam()} {}
};

INSTANTIATE_TEST_SUITE_P(Over, WldTransfer, testing::ValuesIn(transports()), testing::PrintToStringParamName());

TEST_P(WldTransfer, DbsGoIntoAFileAndComeBackAsTheyWere) {
  const Buffer first = db(5, 1001);
  const Buffer second = db(40000, 0);
  cpu.putBlock(first);
  cpu.putBlock(second);
  ASSERT_EQ(upload(5), 0);
  ASSERT_EQ(upload(40000), 0);
  EXPECT_EQ(contents(), joined({first, second}));
  EXPECT_THAT(list(), FieldsAre(0, ElementsAre(5, 40000)));

  cpu.with([](sim::State& state) { state.blocks.clear(); });
  cpu.putDb(5, Buffer(2));
  EXPECT_EQ(download(5), 713);
  EXPECT_EQ(download(5, 1), 0);
  EXPECT_EQ(download(40000), 0);
  EXPECT_EQ(cpu.block({BlockType::DB, 5}), first);
  EXPECT_EQ(cpu.block({BlockType::DB, 40000}), second);
}

class Wld : public testing::Test, protected WldFile {
 protected:
  Wld() : WldFile{isoTransport()} { cpu.putBlock(db(9)); }
};

TEST_F(Wld, TheWalkGoesFromHeadToHead) {
  // A block of more than 64 KB with what looks like a DB where the low half of its length points.
  const Buffer big = sim::makeBlock({BlockType::DB, 2}, joined({Buffer(36), db(66), Buffer(65536 - 36 - 82)}));
  fill(joined({db(5), sim::makeBlock({BlockType::FC, 3}, {}), big, Buffer(14, 0xFF), db(5, 20), db(1), Buffer(33)}));

  EXPECT_THAT(list(4), FieldsAre(0, ElementsAre(5, 2, 5, 1)));
  EXPECT_THAT(list(3), FieldsAre(719, ElementsAre()));
  EXPECT_EQ(download(5), 0);
  EXPECT_EQ(cpu.block({BlockType::DB, 5}), db(5));
  EXPECT_EQ(download(2), 709);
  EXPECT_EQ(download(3), 711);
  EXPECT_EQ(upload(1), 717);
}

TEST_F(Wld, WhatIsNoWldFileIsRefusedAndLeftAlone) {
  EXPECT_EQ(download(0), 510);
  EXPECT_EQ(upload(0), 510);
  EXPECT_EQ(download(1), 712);
  EXPECT_THAT(list(), FieldsAre(712, ElementsAre()));

  for (const Buffer& file : {Buffer{}, hex("7070"), joined({Buffer(14), db(1)}), withLength(db(2), 0),
                             joined({db(2), withLength(db(3), 13), db(1)})}) {
    SCOPED_TRACE(toHex(file));
    fill(file);
    EXPECT_THAT(list(), FieldsAre(716, ElementsAre()));
    EXPECT_EQ(download(1), 716);
    EXPECT_EQ(upload(9), 716);
    EXPECT_EQ(contents(), file);
  }

  const Buffer cut = withLength(db(1), 500);
  fill(cut);
  EXPECT_EQ(download(1), 710);
  EXPECT_EQ(upload(9), 716);
  EXPECT_EQ(contents(), cut);
}

TEST_F(Wld, ANewDbStandsDirectlyBehindTheLastImage) {
  const Buffer endMark = hex("7070 000000 00 0000 00000000 0000 'a remark'");
  for (const auto& [tail, newTail] : {std::pair{Buffer(5), Buffer{}},
                                      {Buffer(1000), Buffer(1000 - db(9).size())},
                                      {endMark, endMark},
                                      {joined({Buffer(100), hex("01")}), joined({Buffer(100), hex("01")})}}) {
    fill(joined({db(1), tail}));
    ASSERT_EQ(upload(9), 0);
    EXPECT_EQ(contents(), joined({db(1), db(9), newTail}));
  }
}

TEST_F(Wld, AFailedUploadWritesNothing) {
  EXPECT_EQ(upload(8), 718);
  cpu.inject(sim::fault::refuse(0xD241), 1);
  EXPECT_EQ(upload(9), 0xD241);
  cpu.putBlock(withLength(db(9), 500));
  EXPECT_EQ(upload(9), 718);
  cpu.putBlock(db(9, 65512 - 72));
  EXPECT_EQ(upload(9), 521);
  cpu.inject(sim::fault::closeConnection(), 1);
  EXPECT_EQ(upload(9), 509);
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(Wld, AFailedDownloadSaysWhere) {
  fill(db(1));
  cpu.inject(sim::fault::refuse(0xD241), 1);
  EXPECT_EQ(download(1), 0xD241);
  cpu.inject(sim::fault::closeConnection(), 1);
  EXPECT_EQ(download(1), 715);
  EXPECT_EQ(download(1), 714);
}

#ifndef _WIN32
TEST_F(Wld, AFullDiskLeavesTheFileAsItWas) {
  const auto uploadWithRoomFor = [&](rlim_t bytes) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    const rlimit tight{bytes, before.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    const int error = upload(9);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    return error;
  };
  EXPECT_EQ(uploadWithRoomFor(40), 710);
  EXPECT_FALSE(std::filesystem::exists(name));

  const Buffer file = joined({db(1), Buffer(20)});
  fill(file);
  EXPECT_EQ(uploadWithRoomFor(file.size() + 10), 710);
  EXPECT_EQ(contents(), file);
}
#endif

}  // namespace
}  // namespace tq4::test

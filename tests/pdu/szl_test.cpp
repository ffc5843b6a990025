#include <array>
#include <functional>

#include "pdu/answers.h"

namespace tq4::test {
namespace {

using sim::Buffer;
using testing::Each;
using testing::ElementsAre;
using testing::FieldsAre;

// Each record is padded with zeros.
Buffer szl(std::string_view idAndIndex, std::size_t recordLength, const std::vector<std::string>& records) {
  sim::Builder list;
  list.append(hex(idAndIndex)).word(recordLength).word(records.size());
  for (const std::string& record : records) {
    list.append(sim::Builder{}.append(hex(record)).padTo(recordLength));
  }
  return list;
}

Answer answerOf(std::string_view idAndIndex, std::size_t recordLength, const std::vector<std::string>& records) {
  return Answer::with(szl(idAndIndex, recordLength, records));
}

int modeIn(Answer answer) {
  unsigned short event = 0;
  unsigned char mode = 0;
  return MPI_V2_MPI_Auswerten_SZL_0424_0000(answer.data(), &event, &mode, answer.length()) == 1 ? mode : -1;
}

TEST(Szl, IsFoundBehindEveryPrefixWhateverThatHolds) {
  const Buffer list = szl("0424 0000", 20, {"5144 FF 08"});
  for (const char* prefix : {"", "FF09", "0C FF09", "00 0C FF09 F1 32", "3207 FF09 0000 FF09 32"}) {
    EXPECT_EQ(modeIn(Answer::with(list, prefix)), 8) << prefix;
  }
  EXPECT_EQ(modeIn(Answer{sim::Builder{}.append(hex("00 FF09 001C")).append(list)}), 8) << "without a header";
}

TEST(Szl, AnotherListOrACutOneIsRefused) {
  EXPECT_EQ(modeIn(answerOf("0124 0000", 20, {"5144 FF 08"})), -1);
  EXPECT_EQ(modeIn(answerOf("0424 0001", 20, {"5144 FF 08"})), -1);
  EXPECT_EQ(modeIn(answerOf("0424 0000", 22, {"5144 FF 08"})), -1);
  EXPECT_EQ(modeIn(answerOf("0424 0000", 20, {"5144 FF 08", ""})), -1);
  const Answer sound = answerOf("0424 0000", 20, {"5144 FF 08"});
  for (std::size_t missing = 1; missing <= sound.bytes().size(); ++missing) {
    EXPECT_EQ(modeIn(sound.shortenedBy(missing)), -1) << missing;
  }

  Buffer refusal = sim::copyOf(sound.bytes());
  refusal[22] = 0x0A;
  EXPECT_EQ(modeIn(Answer{refusal}), -1);
}

TEST(Szl, IdsMustFitTheHostsRoom) {
  Answer list{szl("0000 0000", 2, {"0011", "001C", "0F74"})};
  std::array<unsigned short, 3> ids{};
  unsigned short count = 9;
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0000_0000(list.data(), list.length(), ids.data(), &count, 2), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0000_0000(list.data(), 13, ids.data(), &count, 3), 0);
  ASSERT_EQ(MPI_V2_MPI_Auswerten_SZL_0000_0000(list.data(), list.length(), ids.data(), &count, 3), 1);
  EXPECT_EQ(count, 3);
  EXPECT_THAT(ids, ElementsAre(0x0011, 0x001C, 0x0F74));
}

TEST(Szl, LedsAreChosenByTheirIds) {
  Answer list{szl("0019 0000", 4, {"0001 01 00", "0004 01 01", "000B 00 01"})};
  std::array<unsigned char, 6> s{9, 9, 9, 9, 9, 9};
  const auto evaluate = [&](short length) {
    return MPI_V2_MPI_Auswerten_SZL_0019_0000(list.data(), length, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]);
  };
  EXPECT_EQ(evaluate(list.length()), 1);
  EXPECT_THAT(s, ElementsAre(1, 0, 0, 1, 0, 0));
  EXPECT_EQ(evaluate(19), 0);
}

TEST(Szl, ComponentTextsEndWithTheirRecord) {
  std::vector<std::string> texts(6, std::string(499, '?'));
  const auto evaluate = [&](Answer list) {
    return MPI_V2_MPI_Auswerten_SZL_001C_0000(list.data(), list.length(), texts[0].data(), texts[1].data(),
                                              texts[2].data(), texts[3].data(), texts[4].data(), texts[5].data());
  };
  const auto text = [&](std::size_t index) { return std::string{texts[index].c_str()}; };

  ASSERT_EQ(evaluate(Answer{szl("001C 0000", 6, {"0001 'full'", "0104 'no'", "0005 'SN'", "0008 'MC'", "000B 'at'"})}),
            1);
  EXPECT_THAT((std::array{text(0), text(1), text(2), text(3), text(4), text(5)}),
              ElementsAre("full", "", "", "at", "SN", "MC"));

  ASSERT_EQ(evaluate(Answer{szl("001C 0000", 602, {"0002 '" + std::string(600, 'x') + "'"})}), 1);
  EXPECT_EQ(text(1), std::string(499, 'x'));
}

TEST(Szl, ModuleAndFirmware) {
  const std::string cpu = "0001 'ORDER 123-4567890-AB' 00C0 0003 0001";
  const std::string firmware = "0007 'firmware            ' 00C1 'V' 030207";
  std::array<char, 21> order{};
  std::array<char, 21> text{};
  std::array<unsigned short, 3> w{};
  std::array<unsigned char, 4> version{};

  Answer all = answerOf("0011 0000", 28, {"0000 'before'", cpu, "0006 'other'", "0000 'behind'", firmware});
  ASSERT_EQ(MPI_V2_MPI_Auswerten_SZL_0011_0000(all.data(), order.data(), &w[0], &w[1], &w[2], text.data(),
                                               version.data(), all.length()),
            1);
  EXPECT_STREQ(order.data(), "ORDER 123-4567890-AB");
  EXPECT_THAT(w, ElementsAre(0xC0, 3, 1));
  EXPECT_STREQ(text.data(), "firmware            ");
  EXPECT_THAT(version, ElementsAre('V', 3, 2, 7));

  Answer one = answerOf("0011 0007", 28, {"0007 'new' 0000000000000000000000000000000000 00C1 'V' 040000"});
  ASSERT_EQ(MPI_V2_MPI_Auswerten_SZL_0711_0000(one.data(), text.data(), &w[0], version.data(), one.length()), 1);
  EXPECT_THAT(std::tuple(std::string{text.data()}, w[0], version[1]), FieldsAre("new", 0xC1, 4));

  one = answerOf("0111 0001", 28, {cpu});
  w = {};
  ASSERT_EQ(MPI_V2_MPI_Auswerten_SZL_0111_0000(one.data(), text.data(), &w[0], &w[1], &w[2], one.length()), 1);
  EXPECT_STREQ(text.data(), order.data());
  EXPECT_THAT(w, ElementsAre(0xC0, 3, 1));
}

TEST(Szl, CommunicationData) {
  Answer answer = answerOf("0132 0001", 40,
                           {"0001 00C8 0028 0007 0009 000B 000D 001E 0011 0013 0000000000000000"
                            "000000000000 22"});
  std::array<unsigned char, 11> c{};
  ASSERT_EQ(MPI_V2_Auswerten_SZL_0132_0001(answer.data(), answer.length(), &c[0], &c[1], &c[2], &c[3], &c[4], &c[5],
                                           &c[6], &c[7], &c[8], &c[9], &c[10]),
            1);
  EXPECT_THAT(c, ElementsAre(200, 7, 40, 9, 30, 17, 11, 13, 19, 34, 14));

  std::array<unsigned short, 3> levels{};
  std::array<char, 50> position{};
  for (const auto& [word, name] : {std::pair{"1", "RUN"}, {"2", "RUN-P"}, {"3", "STOP"}, {"4", ""}}) {
    answer = answerOf("0132 0004", 40, {std::string{"0004 0001 0002 0003 000"} + word});
    ASSERT_EQ(MPI_V2_MPI_Auswerten_SZL_0132_0004(answer.data(), &levels[0], &levels[1], &levels[2], position.data(),
                                                 answer.length()),
              1);
    EXPECT_THAT(levels, ElementsAre(1, 2, 3));
    EXPECT_STREQ(position.data(), name);
  }

  for (const bool set : {true, false}) {
    answer = answerOf("0131 0009", 40, {set ? "0002 0000 08" : "0002 FFFF F7 FF"});
    bool flag = !set;
    EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0131_0002(answer.data(), answer.length(), &flag), 1);
    EXPECT_EQ(flag, set);
  }
}

TEST(Szl, MemoryAreas) {
  const std::string areas = "00010000 00000002 00000003 00000004 00000005 00000006";
  const Buffer list = szl("0013 0000", 36,
                          {"0001 0001 00000000 0008 0000" + areas, "0003 0004 00000000 0000 0000" + areas,
                           "0004 0003 00000777", "0000", "0006", "0006"});
  std::array<CPUSpeicherAngabenStruct, 5> m{};
  const auto evaluate = [&](Answer answer) {
    m[1].present = 1;
    return MPI_V2_MPI_Auswerten_SZL_0013_0000(answer.data(), &m[0], &m[1], &m[2], &m[3], &m[4], answer.length());
  };

  // Six records do not fit a PDU of 240 bytes.
  ASSERT_EQ(evaluate(Answer::with(sim::slice(list, 0, 214), "", true)), 1);
  EXPECT_THAT(m[0], FieldsAre(1, testing::StrEq("RAM"), 65536, 65536, 2, 3, 4, 5, 6));
  EXPECT_EQ(m[1].present, 0U);
  EXPECT_EQ(m[2].totalSize, 0U);
  EXPECT_STRNE(m[2].memoryType, "");
  EXPECT_THAT(m[3], FieldsAre(1, testing::StrEq("RAM+FEPROM"), 0x777, 0, 0, 0, 0, 0, 0));

  EXPECT_EQ(evaluate(Answer::with(sim::slice(list, 0, 214))), 0);
  EXPECT_THAT(m, Each(testing::Field(&CPUSpeicherAngabenStruct::present, 0)));

  std::array<char, 20> type{};
  std::array<TQ4_ULONG, 3> sizes{};
  int mixed = 0;
  const auto evaluateOne = [&](Answer answer) {
    return MPI_V2_MPI_Auswerten_SZL_0113_0001(answer.data(), type.data(), &sizes[0], &mixed, &sizes[1], &sizes[2],
                                              answer.length());
  };
  EXPECT_EQ(evaluateOne(answerOf("0113 0001", 36, {"0001 0004"})), 0);
  ASSERT_EQ(evaluateOne(answerOf("0113 0001", 36, {"0001 0002 00000009 0008 0000" + areas})), 1);
  EXPECT_STREQ(type.data(), "FEPROM");
  EXPECT_THAT(sizes, ElementsAre(9, 65536, 2));
  EXPECT_EQ(mixed, 1);
}

TEST(Szl, SystemAreasComeFromTheFirstSevenRecords) {
  std::array<unsigned short, 7> a{};
  const auto evaluate = [&](Answer answer) {
    a.fill(9);
    return MPI_V2_MPI_Auswerten_SZL_0014_0000(answer.data(), &a[0], &a[1], &a[2], &a[3], &a[4], &a[5], &a[6],
                                              answer.length());
  };
  const Answer two = answerOf("0014 0000", 8, {"0003 0001 0800", "0007 0001 0400"});
  EXPECT_EQ(evaluate(two), 1);
  EXPECT_THAT(a, ElementsAre(9, 9, 256, 9, 9, 9, 1024));
  EXPECT_EQ(evaluate(two.shortenedBy(1)), 0);
  EXPECT_EQ(evaluate(answerOf("0014 0000", 8,
                              {"0003 0001 0800", "0008 0001 012C", "0001 0001 0001", "0002 0001 0002", "0004 0001 0004",
                               "0005 0001 0005", "0009", "0006 0001 0006"})),
            1);
  EXPECT_THAT(a, ElementsAre(1, 2, 300, 4, 5, 9, 9));
}

TEST(Szl, BlockLimitsInBothForms) {
  std::array<unsigned short, 10> v{};
  const auto evaluate = [&](Answer answer) {
    return MPI_V2_MPI_Auswerten_SZL_0015_0000(answer.data(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7],
                                              &v[8], &v[9], answer.length());
  };
  std::vector<std::string> records{"0800 0001 000B", "0A00 0002 000C", "0B00 0003 000D", "0C00 0005 000F",
                                   "0E00 0004 000E"};
  EXPECT_EQ(evaluate(answerOf("0015 0000", 6, records)), 1);
  EXPECT_THAT(v, ElementsAre(1, 2, 3, 4, 5, 11, 12, 13, 14, 15));
  records[0] += "00018000";
  records[1] += "00017FFF";
  EXPECT_EQ(evaluate(answerOf("0015 0000", 10, records)), 1);
  EXPECT_THAT(v, ElementsAre(1, 2, 3, 4, 5, 96, 95, 0, 0, 0));
  records[4] = "0D00";
  EXPECT_EQ(evaluate(answerOf("0015 0000", 10, records)), 0);
}

TEST(Szl, GroupValuesAndObNumbers) {
  const std::string gap = " 00000000 00000000 ";
  std::array<TQ4_ULONG, 4> v{};
  unsigned char hasA = 9;
  const auto evaluate = [&](Answer answer) {
    return MPI_V2_MPI_Auswerten_SZL_001B_0000(answer.data(), &hasA, &v[0], &v[1], &v[2], &v[3], answer.length());
  };
  EXPECT_EQ(evaluate(answerOf("001B 0000", 20, {"10000071" + gap + "00000002", "11000000" + gap + "00000004"})), 1);
  EXPECT_THAT(std::tuple(v, hasA), FieldsAre(ElementsAre(0, 2, 0, 4), 1));
  EXPECT_EQ(evaluate(answerOf("001B 0000", 20, {"11000070" + gap + "00000005", "12000070" + gap + "00000006"})), 1);
  EXPECT_THAT(std::tuple(v, hasA), FieldsAre(ElementsAre(0, 0, 5, 0), 0));

  Answer obs = answerOf("0021 0000", 4, {"1101 01 01", "1381 1B C8"});
  std::array<unsigned short, 2> numbers{};
  unsigned short count = 0;
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0021_0000(obs.data(), obs.length(), &count, numbers.data()), 1);
  EXPECT_THAT(std::tuple(count, numbers), FieldsAre(2, ElementsAre(1, 200)));
  // Cut short of what its data part announces, the answer keeps the records that it holds whole.
  obs = obs.shortenedBy(1);
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0021_0000(obs.data(), obs.length(), &count, numbers.data()), 0);
  EXPECT_EQ(count, 1);
}

TEST(Szl, RestartKinds) {
  for (const auto& [byte, expected] :
       {std::pair{"F0", std::array{1, 0, 0}}, {"27", {1, 1, 0}}, {"0F", {1, 1, 1}}, {"03", {0, 0, 0}}}) {
    Answer answer = answerOf("0424 0000", 20, {std::string{"5144 FF08 000000000000"} + byte});
    std::array<int, 3> found{9, 9, 9};
    found[0] = MPI_V2_MPI_Auswerten_SZL_0024_0000(answer.data(), &found[1], &found[2], answer.length());
    EXPECT_EQ(found, expected) << byte;
  }
}

TEST(Szl, DiagnosticEntriesStopAtTheCapacityAndAtTheEnd) {
  std::vector<std::string> records(10, "4302 02 03 0404 0606 0808 0A0A 2402291337421235");
  const Answer all = answerOf("01A0 0064", 20, records);
  Records entries{std::vector<DiagnosePufferStruct>(10, {.hostField = 77})};
  const auto evaluate = [&](Answer answer, short capacity) {
    short stored = -1;
    short count = -1;
    int full = -1;
    const int result = MPI_V2_MPI_Auswerten_SZL_00A0_0000(answer.data(), 0x01A0, 100, entries.data(), capacity, &stored,
                                                          &count, &full, answer.length());
    return std::tuple{result, stored, count, full};
  };

  EXPECT_THAT(evaluate(all, 4), FieldsAre(1, 4, 10, 1));
  EXPECT_THAT(entries[3], FieldsAre(4, 0x4302, 77, 3, 2, 0x0404, 0x0606, 0x0808, 0x0A0A,
                                    ElementsAre(0x24, 0x02, 0x29, 0x13, 0x37, 0x42, 0x12, 0x35)));
  EXPECT_EQ(entries[4].runningNumber, 0);
  EXPECT_THAT(evaluate(all.shortenedBy(137), 10), FieldsAre(1, 3, 10, 0));
  EXPECT_THAT(evaluate(all, 0), FieldsAre(0, 0, 0, 0));
  EXPECT_THAT(evaluate(answerOf("00A0 0000", 20, records), 10), FieldsAre(0, 0, 0, 0));
}

using SzlBounds = WithId;

// Bytes behind the data part, like the fill byte behind an odd length, are no part of a record.
TEST_F(SzlBounds, RecordsEndWhereTheDataPartEnds) {
  const std::string cpu = "0001 'ORDER 123-4567890-AB' 00C0 0003 0001";
  const std::string firmware = "0007 'firmware            ' 00C1 'V' 030207";
  std::array<unsigned short, 7> words{};
  std::array<char, 21> text{};
  std::array<unsigned char, 11> bytes{};
  Buffer record(127);
  const struct {
    const char* list;
    Answer answer;
    std::function<int(Answer&)> evaluate;
  } cases[] = {
      {"0424", answerOf("0424 0000", 20, {"5144 FF 08"}), [](Answer& a) { return modeIn(a) == 8 ? 1 : 0; }},
      {"0222", answerOf("0222 0050", 28, {"1135 0000 0000 0000 0014"}),
       [&](Answer& a) { return MPI_V2_MPI_Auswerten_SZL_0222_0050(a.data(), &words[0], a.length()); }},
      {"C0A4", answerOf("C0A4 0000", 127, {toHex(pattern(127))}),
       [&](Answer& a) { return MPI_V2_MPI_Auswerten_SZL_C0A4_0000(id, a.data(), a.length(), record.data()); }},
      {"0132", answerOf("0132 0001", 40, {"0001 00C8 0028"}),
       [&](Answer& a) {
         return MPI_V2_Auswerten_SZL_0132_0001(a.data(), a.length(), &bytes[0], &bytes[1], &bytes[2], &bytes[3],
                                               &bytes[4], &bytes[5], &bytes[6], &bytes[7], &bytes[8], &bytes[9],
                                               &bytes[10]);
       }},
      {"0011", answerOf("0011 0000", 28, {cpu, firmware}),
       [&](Answer& a) {
         std::array<unsigned char, 4> version{};
         return MPI_V2_MPI_Auswerten_SZL_0011_0000(a.data(), text.data(), &words[0], &words[1], &words[2], text.data(),
                                                   version.data(), a.length());
       }},
      {"0014", answerOf("0014 0000", 8, {"0003 0001 0800", "0007 0001 0400"}),
       [&](Answer& a) {
         return MPI_V2_MPI_Auswerten_SZL_0014_0000(a.data(), &words[0], &words[1], &words[2], &words[3], &words[4],
                                                   &words[5], &words[6], a.length());
       }},
      {"0021", answerOf("0021 0000", 4, {"1101 01 01", "1381 1B C8"}),
       [&](Answer& a) {
         unsigned short count = 0;
         return MPI_V2_MPI_Auswerten_SZL_0021_0000(a.data(), a.length(), &count, words.data());
       }},
  };
  for (auto [list, answer, evaluate] : cases) {
    SCOPED_TRACE(list);
    EXPECT_EQ(evaluate(answer), 1);
    Answer cut = answer.announcingFewer(1);
    EXPECT_EQ(evaluate(cut), 0);
  }
}

// The answer with another count of records in its head.
Answer counting(const Answer& answer, std::size_t count) {
  constexpr std::size_t kRecordCount = 32;
  Buffer bytes = sim::copyOf(answer.bytes());
  sim::setWord(bytes, kRecordCount, count);
  return Answer{bytes};
}

// The system-area, communication and restart lists are read whatever their head counts, as far as their data part
// announces.
TEST(Szl, SomeListsAreReadBehindTheirCount) {
  std::array<unsigned short, 7> areas{};
  const auto systemAreas = [&](Answer answer) {
    areas.fill(9);
    return MPI_V2_MPI_Auswerten_SZL_0014_0000(answer.data(), &areas[0], &areas[1], &areas[2], &areas[3], &areas[4],
                                              &areas[5], &areas[6], answer.length());
  };
  const Answer two = answerOf("0014 0000", 8, {"0003 0001 0800", "0007 0001 0400"});
  EXPECT_EQ(systemAreas(counting(two, 1)), 1);
  EXPECT_THAT(areas, ElementsAre(9, 9, 256, 9, 9, 9, 1024));
  EXPECT_EQ(systemAreas(counting(two.announcingFewer(8), 1)), 1);
  EXPECT_THAT(areas, ElementsAre(9, 9, 256, 9, 9, 9, 9));

  Answer none = counting(answerOf("0132 0001", 40, {"0001 00C8 0028"}), 0);
  std::array<unsigned char, 11> c{};
  EXPECT_EQ(MPI_V2_Auswerten_SZL_0132_0001(none.data(), none.length(), &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6],
                                           &c[7], &c[8], &c[9], &c[10]),
            1);
  EXPECT_EQ(c[0], 0xC8);

  none = counting(answerOf("0424 0000", 20, {"5144 FF08 000000000000 0F"}), 0);
  std::array<int, 2> kinds{};
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0024_0000(none.data(), &kinds[0], &kinds[1], none.length()), 1);
  EXPECT_THAT(kinds, ElementsAre(1, 1));
}

using SzlRecord = WithId;

TEST_F(SzlRecord, IsHandedOutAsItStands) {
  const Buffer stations = pattern(127);
  Answer answer = answerOf("C0A4 0000", 127, {toHex(stations)});
  Buffer record(127);
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_C0A4_0000(id + 1, answer.data(), answer.length(), record.data()), -32768);
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_C0A4_0000(id, answer.data(), answer.length(), record.data()), 1);
  EXPECT_EQ(record, stations);

  answer = answerOf("0292 0007", 16, {toHex(pattern(16, 1))});
  record = Buffer(16);
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0292_MastersystemIndex(id, answer.data(), answer.length(), record.data()), 1);
  EXPECT_EQ(record, pattern(16, 1));
  EXPECT_EQ(MPI_V2_MPI_Auswerten_SZL_0292_MastersystemIndex(id, answer.data(), answer.length(), nullptr), 0);
}

}  // namespace
}  // namespace tq4::test

#include "pdu/station_list.h"

#include "pdu/answers.h"

namespace tq4::test {
namespace {

using pdu::Station;
using testing::ElementsAre;

struct Framing {
  unsigned short transport;
  const char* head;
  const char* end;
  Station (*test)(Bytes, unsigned);
};

constexpr Framing kFramings[] = {
    {TQ4_PC_ADAPTER, "00 07 02 00 30 00", "10 03 00 30", pdu::RS232_TeilnehmerErreichbar},
    {TQ4_NETLINK, "00", "", pdu::NetLink_TeilnehmerErreichbar},
    {TQ4_BRENTA_SERIAL, "", "", pdu::Brenta_TeilnehmerErreichbar},
    {TQ4_NETLINK_PRO, "00 07 02 00 30 00", "", pdu::NetLinkPro_TeilnehmerErreichbar},
    {TQ4_S7ONLINE, "", "", pdu::S7Online_TeilnehmerErreichbar},
};

using StationList = WithId;

TEST_F(StationList, IsReadInEveryFraming) {
  for (const Framing& framing : kFramings) {
    SCOPED_TRACE(framing.transport);
    sim::Buffer statuses(127, 0x10);
    statuses[0] = statuses[126] = '0';
    statuses[2] = 0;
    sim::Buffer list = sim::Builder{}.append(hex(framing.head)).append(statuses).append(hex(framing.end));

    std::vector<short> stations(3);
    short count = 0;
    ASSERT_EQ(
        MPI_V2_MPI_ErreichbareTeilnehmerAuswerten(id, framing.transport, list.data(),
                                                  static_cast<unsigned short>(list.size()), stations.data(), &count),
        0);
    EXPECT_EQ(count, 3);
    EXPECT_THAT(stations, ElementsAre(0, 2, 126));
    EXPECT_EQ(framing.test(list, 2), Station::Reachable);
    EXPECT_EQ(framing.test(list, 3), Station::Absent);
    EXPECT_EQ(framing.test({}, 2), Station::ListUnreadable);

    const sim::Buffer brief = hex(std::string{framing.head} + "30" + framing.end);
    EXPECT_EQ(framing.test(brief, 0), Station::Reachable);
    EXPECT_EQ(framing.test(brief, 3), Station::Absent);
  }
}

TEST_F(StationList, ThatCannotBeReadGivesNoStations) {
  sim::Buffer endless(300, '0');
  short station = 0;
  short count = 0;
  const auto evaluate = [&](int connection, unsigned short transport, unsigned short length) {
    return MPI_V2_MPI_ErreichbareTeilnehmerAuswerten(connection, transport, endless.data(), length, &station, &count);
  };
  EXPECT_EQ(evaluate(id, TQ4_PC_ADAPTER, 7), 517);
  EXPECT_EQ(evaluate(id, TQ4_NETLINK_PRO, 0), 517);
  EXPECT_EQ(evaluate(id, TQ4_NETLINK_PRO, 6), 0);
  EXPECT_EQ(evaluate(id, TQ4_ISO_ON_TCP, 1), static_cast<short>(0x8001));
  EXPECT_EQ(evaluate(id + 1, TQ4_NETLINK, 2), -1);
  EXPECT_EQ(count, 0);
}

}  // namespace
}  // namespace tq4::test

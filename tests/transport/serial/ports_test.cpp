// Opening, sharing and closing ports; the flat openers; the USB cable.
#include <termios.h>

#include "tq4/mpi6.h"
#include "tq4/mpi_a.h"
#include "transport/serial/adapter.h"
#include "transport/serial/ports.h"

namespace tq4::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// An instance that lives as long as the object. It cannot be copied, because two destructors would
// then delete the same id.
struct Host {
  explicit Host(unsigned short kind = TQ4_PC_ADAPTER) { MPI_V2_NeueInstanzAnlegen(&id, kind); }
  Host(const Host&) = delete;
  ~Host() { MPI_V2_InstanzLoeschen(id); }

  short open(unsigned short comNumber, TQ4_LONG baudRate = 19200) {
    return MPI_V2_MPI_SchnittstelleOeffnen(id, comNumber, baudRate, &wasOpen);
  }
  short openCable() { return MPI_V2_USB_SchnittstelleOeffnen(id, nullptr, &wasOpen); }

  int id = -1;
  // Starts as true, so that a call which has to clear it is seen to do so.
  bool wasOpen = true;
};

TEST(Ports, OnlyCom1To49CanBeOpened) {
  // COM0 and COM50 exist here, so their refusal comes from the range check and not from a missing
  // device.
  const sim::PseudoTerminal terminals[] = {sim::PseudoTerminal{"COM0"}, sim::PseudoTerminal{"COM49"},
                                           sim::PseudoTerminal{"COM50"}};
  Host host;
  // 48 lies within the range but has no terminal, and gives the same 512 as the numbers outside
  // it.
  for (const int number : {0, 48, 50, 65535}) {
    EXPECT_EQ(host.open(static_cast<unsigned short>(number)), 512);
    EXPECT_EQ(MPI_V2_MPI_Unbekannt1(host.id), -1);
    EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(host.id), -1);
    // Closing succeeds even though nothing was opened, while the calls that need a port give -1.
    EXPECT_EQ(MPI_V2_MPI_SchnittstelleSchliessen(host.id), 0);
  }
  EXPECT_EQ(host.open(49, 57600), 0);
  EXPECT_FALSE(host.wasOpen);
  EXPECT_EQ(terminals[1].speed(), B57600);
  EXPECT_EQ(MPI_V2_MPI_SchnittstelleSchliessen(host.id), 0);
  EXPECT_FALSE(terminals[1].isTaken());
}

TEST(Ports, OpeningAgainClosesTheOldPort) {
  const FakeClock clock;
  const sim::PseudoTerminal first{"COM2"};
  const sim::PseudoTerminal second{"COM3"};
  Host host;
  ASSERT_EQ(host.open(2), 0);
  // The instance's own earlier opening does not count as the port being open already: wasOpen is
  // false and the new speed takes effect.
  EXPECT_EQ(host.open(2, 115200), 0);
  EXPECT_FALSE(host.wasOpen);
  EXPECT_EQ(first.speed(), B115200);
  EXPECT_EQ(host.open(3), 0);
  EXPECT_FALSE(first.isTaken());

  MPI_V2_InstanzLoeschen(host.id);
  // Deleting an instance does not close its port. The port stays taken until all ports are closed
  // together.
  EXPECT_TRUE(second.isTaken());
  serial::RS232_AlleComPortsSchliessen();
  EXPECT_FALSE(second.isTaken());
}

TEST(Ports, OtherKindsOpenNothing) {
  const sim::PseudoTerminal terminal{"COM2"};
  Host line{TQ4_BRENTA_SERIAL};
  EXPECT_EQ(line.open(2, 38400), 0);
  EXPECT_FALSE(line.wasOpen);
  // The call succeeds and stores its settings in the instance, but the terminal at COM2 is left
  // alone.
  EXPECT_EQ(findInstance(line.id)->ComNummer, 2);
  EXPECT_EQ(findInstance(line.id)->Baudrate, 38400U);
  EXPECT_EQ(Host{TQ4_ISO_ON_TCP}.open(2), 0);
  // The kind has to match the opener as well: a PC adapter instance gets 0 from the cable's
  // opener, and nothing is opened.
  EXPECT_EQ(Host{}.openCable(), 0);
  EXPECT_FALSE(terminal.isTaken());
}

TEST_F(Adapter, AConnectionOnASharedPortSurvivesTheOthersResetAndClose) {
  Host other;
  ASSERT_EQ(other.open(1, 115200), 0);
  EXPECT_TRUE(other.wasOpen);
  // The port keeps the speed of the instance that opened it; the 115200 asked for by the second
  // one is not applied.
  EXPECT_EQ(findInstance(other.id)->Baudrate, 38400U);
  short error = kUntouched;
  EXPECT_EQ(MPI_V2_EinleitungsSequenz(other.id, 31, 0, &error), 0);
  EXPECT_EQ(error, 0);
  // The adapter was introduced by the first instance, so the second introduction reports success
  // without writing to the line.
  EXPECT_THAT(adapter.transcript(), IsEmpty());
  ASSERT_EQ(MPI_V2_KELVANO_KommunikationZumAGAufbauen(other.id, 2, &error), 0);
  EXPECT_EQ(flagOver(other.id, 1), 0x22);
  EXPECT_EQ(flag(2), 0x33);

  cpu.setMode(sim::Mode::Stop);
  EXPECT_EQ(outcomeOf([&](short* word) { return MPI_V2_MPI_AGUrloeschen(other.id, word); }), kDone);
  // The flag is written after the reset, so that both reads below depend on connections that still
  // work and not on older contents.
  cpu.write({sim::Area::Flags, 0}, hex("55"));
  EXPECT_EQ(flag(0), 0x55);
  EXPECT_EQ(flagOver(other.id, 0), 0x55);

  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(other.id), 0);
  EXPECT_EQ(MPI_V2_MPI_SchnittstelleSchliessen(other.id), 0);
  MPI_V2_InstanzLoeschen(other.id);
  EXPECT_EQ(flag(0), 0x55);

  // This was the last user of the port, and only now does the adapter leave the bus and the
  // terminal become free.
  station.rig().disconnect(id);
  EXPECT_FALSE(adapter.with([](sim::MpiBus& bus) { return bus.joined; }));
  EXPECT_FALSE(adapter.terminal().isTaken());
}

class Unopened : public testing::Test {
 protected:
  FakeClock clock;
  sim::Cpu cpu;
  int32_t id = 0;
  bool wasOpen = true;
  uint16_t error = 0;
};

TEST_F(Unopened, TheFlatApiRunsASession) {
  sim::PcAdapter adapter{cpu, "COM12"};
  cpu.write({sim::Area::Flags, 7}, hex("5A"));
  ASSERT_TRUE(MPI_A_EinleitungAndSetTimeOut_RS232(&id, 12, 115200, 1, 15, &wasOpen, 9000, &error)) << error;
  EXPECT_FALSE(wasOpen);
  EXPECT_EQ(findInstance(id)->TimeOut_RS232, 9000);
  // The 24 question marks cover 12 bytes. After them come the two arguments of the call: own
  // address 1 as 01 and highest address 15 as 0F.
  EXPECT_THAT(adapter.telegrams(), ElementsAre(IsHex("01 03 02 17" + std::string(24, '?') + "01 0F ...")));
  ASSERT_TRUE(MPI6_ConnectToPLC(id, 2, &error));
  uint8_t value = 0;
  EXPECT_TRUE(MPI6_ReadByte(id, 'M', 7, &value, 1, 0, &error));
  EXPECT_EQ(value, 0x5A);
  EXPECT_TRUE(MPI6_CloseCommunication(id, &error));
  EXPECT_EQ(error, 0);
  EXPECT_FALSE(adapter.terminal().isTaken());
}

TEST_F(Unopened, AFailedFlatOpenLeavesNothingBehind) {
  sim::PcAdapter adapter{cpu};
  // The open call is evaluated as the argument, so id and error already hold its results when the
  // body runs. Returning error lets each line below compare its own code.
  const auto failure = [&](bool opened) {
    EXPECT_FALSE(opened);
    EXPECT_EQ(id, -1);
    EXPECT_THAT(liveInstances(), IsEmpty());
    EXPECT_FALSE(adapter.terminal().isTaken());
    return error;
  };
  // The calls that give 510 each spoil one argument: the speed, the own address, the highest
  // address, the missing wasOpen, and a timeout of 199.
  EXPECT_EQ(failure(MPI6_OpenRS232(&id, 1, 9600, 0, 31, &wasOpen, &error)), 510);
  EXPECT_EQ(failure(MPI6_OpenRS232(&id, 1, 19200, 127, 31, &wasOpen, &error)), 510);
  EXPECT_EQ(failure(MPI6_OpenRS232(&id, 1, 19200, 0, 30, &wasOpen, &error)), 510);
  EXPECT_EQ(failure(MPI6_OpenRS232(&id, 1, 19200, 0, 31, nullptr, &error)), 510);
  EXPECT_EQ(failure(MPI_A_EinleitungAndSetTimeOut_RS232(&id, 1, 19200, 0, 31, &wasOpen, 199, &error)), 510);
  EXPECT_EQ(failure(MPI6_OpenRS232(&id, 2, 19200, 0, 31, &wasOpen, &error)), 512);
  // Own address 2 is the one under which the other tests reach the CPU.
  EXPECT_EQ(failure(MPI6_OpenRS232(&id, 1, 19200, 2, 31, &wasOpen, &error)), 0x4265);
  adapter.rewriteFrame(0, flipCheckByte);
  EXPECT_EQ(failure(MPI6_OpenRS232(&id, 1, 19200, 0, 31, &wasOpen, &error)), 509);
}

TEST_F(Unopened, TheUsbCableOffersTheStepsOfTheLinkWithoutFrames) {
  sim::PcAdapter cable{cpu, "USB"};
  Host host{TQ4_USB_CABLE};
  const auto introduce = [&](short* word) { return MPI_V2_EinleitungsSequenz(host.id, 31, 0, word); };
  EXPECT_EQ(outcomeOf(introduce), (Outcome{-2, 0}));
  ASSERT_EQ(host.openCable(), 0);
  ASSERT_EQ(host.openCable(), 0);
  // The same instance may open the cable twice, but another is turned away with 512 while it is
  // taken.
  EXPECT_EQ(Host{TQ4_USB_CABLE}.openCable(), 512);

  EXPECT_EQ(outcomeOf(introduce), kDone);
  EXPECT_THAT(cable.transcript(), ElementsAre("> 7E FC 9B CD 7E 7E FC 9B CD 7E 7E FC 9B CD 7E"));
  // A value other than the usual 05, so that the telegrams below show that the reference is taken
  // from the instance: it is their fourth byte.
  findInstance(host.id)->Verbindungsreferenz = 0x10;
  EXPECT_EQ(outcomeOf([&](short* word) { return MPI_V2_MPI_AktionszaehlerRuecksetzen(host.id, word, 0, 2, false); }),
            kDone);
  EXPECT_EQ(MPI_V2_MPI_Unbekannt1(host.id), 0);
  EXPECT_EQ(outcomeOf([&](short* word) { return MPI_V2_MPI_PDUFestlegen(host.id, word); }), kDone);
  EXPECT_EQ(outcomeOf([&](short* word) { return MPI_V2_MPI_Stop(host.id, word); }), kNotOffered);

  clock.clearSleeps();
  cable.rewriteFrame(0, flipCheckByte);
  // The answer to the disconnect is damaged, so the call stops before leaving the bus. The second
  // call sends the disconnect again, which is why 80 appears twice below and 01 04 02 once.
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(host.id), -5);
  EXPECT_THAT(clock.sleeps(), IsEmpty());
  EXPECT_EQ(MPI_V2_MPI_KommunikationAbschliessen(host.id), 0);
  EXPECT_THAT(cable.telegrams(),
              ElementsAre(IsHex("00 0D 00 10 E0 04 00 80 00 02 01 06 01 00 00 01 02 02 01 00"),
                          IsHex("00 0C 14 10 05 01"), IsHex("00 0C 14 10 F1 00 ..."), IsHex("00 0C 14 10 B0 01 00"),
                          IsHex("00 0C 14 10 80"), IsHex("00 0C 14 10 80"), IsHex("01 04 02")));
  EXPECT_EQ(MPI_V2_USB_SchnittstelleSchliessen(host.id), 0);
  EXPECT_FALSE(cable.terminal().isTaken());
}

}  // namespace
}  // namespace tq4::test

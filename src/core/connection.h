// One connection to one CPU: its settings and counters, and a method per service that leads to its transport.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "core/attachments.h"
#include "core/outstanding_telegrams.h"
#include "core/services.h"
#include "core/settings.h"
#include "core/trace.h"
#include "pdu/counters.h"
#include "pdu/header.h"

namespace tq4 {

class TMPI_V2Class : public Settings {
 public:
  TMPI_V2Class(int id, std::uint16_t kind, const Services& services)
      : InstanzID{id}, UebertragungsWeg{kind}, services_{services} {}

  const int InstanzID;
  const std::uint16_t UebertragungsWeg;

  bool EinleitungErfolgt = false;
  std::uint8_t Verbindungsreferenz = 5;
  std::array<std::uint8_t, 2> Adresspaar{};  // as the connect answer gave it; requests carry it swapped
  std::uint16_t PDUGroesse = pdu::kDefaultPduSize;
  std::uint16_t FolgenummerSenden = pdu::kFirstSequenceNumber;
  std::uint16_t FolgenummerEmpfangen = pdu::kFirstSequenceNumber;
  std::uint16_t PDUReferenz = pdu::kFirstReference;
  std::uint16_t KommunikationAlive = 0;
  OutstandingTelegrams outstanding;
  Trace trace;

  template <class T>
  T& state() {
    return attachments_.get<T>();
  }

  void KommunikationAliveErhoehen() { ++KommunikationAlive; }
  bool TraceFileOeffnen();

  // Life cycle

  int EinleitungsSequenz(std::uint8_t highestAddress, std::uint8_t ownAddress, ErrorWord& error);
  int KommunikationZumAGAufbauen(std::uint8_t plcAddress, CpuLocation location, ErrorWord& error);
  int AktionszaehlerRuecksetzen(CpuLocation location, ErrorWord& error);
  int Unbekannt1() { return call(services_.Unbekannt1); }
  int PDUFestlegen(ErrorWord& error) { return call(services_.PDUFestlegen, error); }
  int FehlerBeseitigenMitKomuAufbau(ErrorWord& error);
  int KommunikationAbschliessen() { return call(services_.KommunikationAbschliessen); }
  void releaseHandles() { call(services_.releaseHandles); }
  int MPISchnittstelleSchliessen() { return call(services_.MPISchnittstelleSchliessen); }
  int ErreichbareTeilnehmer(ByteWriter& list) { return call(services_.ErreichbareTeilnehmer, list); }
  int GetDirektAngeschlosseneCPU(std::uint8_t& address) { return call(services_.GetDirektAngeschlosseneCPU, address); }

  // A service that has to build the connection up again does so with these, and so cannot land on another CPU.
  int reintroduce(ErrorWord& error) {
    return EinleitungsSequenz(HoechsteStationsadresse, EigeneStationsadresse, error);
  }
  int reconnect(ErrorWord& error);
  [[nodiscard]] CpuLocation lastLocation() const { return lastLocation_; }

  // Operands

  int VariableLesen(Bytes items, ByteWriter& data, ErrorWord& error);
  int VariableSchreiben(Bytes items, Bytes data, ByteWriter& returnCodes, ErrorWord& error);
  bool DatenDirektAnCpuSenden(Bytes request, ByteWriter& answer, ErrorWord& error);

  // The CPU as a whole

  int Neustart(ErrorWord& error) { return call(services_.Neustart, error); }
  int Wiederanlauf(ErrorWord& error) { return call(services_.Wiederanlauf, error); }
  int Stop(ErrorWord& error) { return call(services_.Stop, error); }
  int AGUrloeschen(ErrorWord& error) { return call(services_.AGUrloeschen, error); }
  int AGKomprimieren(ErrorWord& error);
  int RamNachRomUebertragen(ErrorWord& error) { return call(services_.RamNachRomUebertragen, error); }
  int PasswortUebergeben(pdu::Password password, bool& accepted, ErrorWord& error) {
    return call(services_.PasswortUebergeben, password, accepted, error);
  }
  int UhrzeitAuslesen(std::span<std::uint8_t, 8> clock, ErrorWord& error) {
    return call(services_.UhrzeitAuslesen, clock, error);
  }
  int UhrzeitUebergeben(pdu::DateAndTime clock, ErrorWord& error) {
    return call(services_.UhrzeitUebergeben, clock, error);
  }

  // Lists, directory and stacks

  int InfoUeberAGAbfragen(SzlQuery& query, ByteWriter& answer, ErrorWord& error) {
    return call(services_.InfoUeberAGAbfragen, query, answer, error);
  }
  int AnzahlBausteineImAGAbfragen(ByteWriter& answer, ErrorWord& error) {
    return call(services_.AnzahlBausteineImAGAbfragen, answer, error);
  }
  int BausteineEinesTypsImAGAbfragen(std::uint16_t blockType, ByteWriter& answer, ErrorWord& error) {
    return call(services_.BausteineEinesTypsImAGAbfragen, blockType, answer, error);
  }
  int BausteinDatenImAGAbfragen(BlockQuery& query, ByteWriter& answer, ErrorWord& error) {
    return call(services_.BausteinDatenImAGAbfragen, query, answer, error);
  }
  int BausteinImAGLoeschen(pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
    return call(services_.BausteinImAGLoeschen, block, answer, error);
  }
  int BausteinLoeschen_A(pdu::BlockId block, ByteWriter& answer, ErrorWord& error) {
    return call(services_.BausteinLoeschen_A, block, answer, error);
  }
  int BStackDatenAbrufen(ByteWriter& answer, ErrorWord& error) {
    return call(services_.BStackDatenAbrufen, answer, error);
  }
  int UStackDatenAbrufen(std::uint8_t selector, ByteWriter& answer, ErrorWord& error) {
    return call(services_.UStackDatenAbrufen, selector, answer, error);
  }
  int LStackDatenAbrufen(std::uint8_t first, std::uint8_t second, ByteWriter& answer, ErrorWord& error) {
    return call(services_.LStackDatenAbrufen, first, second, answer, error);
  }

  // Status and control. These take their request in the PC-adapter layout: six head bytes, then the PDU. The control
  // single shot and the block-status polls answer in that layout too, whatever the transport.

  int StatusVariableSingleShot(Bytes request, ByteWriter& answer, ErrorWord& error);
  int SteuernVariableSingleShot(Bytes request, ByteWriter& answer, ErrorWord& error);
  int StatusVariableKontinuierlichEinleiten(Bytes request, std::uint16_t& job, ErrorWord& error);
  int SteuernVariableKontinuierlichEinleiten(Bytes request, std::uint16_t& job, ErrorWord& error);
  int BausteinstatusKontinuierlichEinleiten(Bytes request, std::uint16_t& job, ErrorWord& error);
  int BausteinstatusKontinuierlichEinleiten_Neu(Bytes request, std::uint16_t& job, ErrorWord& error);
  int StatusVariableKontinuierlichAbfragen(const Poll& poll, ByteWriter& answer, ErrorWord& error);
  int SteuernVariableKontinuierlichAbfahren(const Poll& poll, ByteWriter& answer, ErrorWord& error);
  int BausteinstatusKontinuierlichAufrufen(const Poll& poll, ByteWriter& answer, ErrorWord& error);
  int BausteinstatusKontinuierlichAufrufen_Neu(const Poll& poll, ByteWriter& answer, ErrorWord& error);
  int AuftragAnkuendigen(ErrorWord& error) { return call(services_.AuftragAnkuendigen, error); }
  // Whatever the PLC answers, a push still due for the job is owed: it may come all the same.
  int AuftragBeenden1(std::uint16_t job, ErrorWord& error) { return callToEnd(services_.AuftragBeenden1, job, error); }
  int AuftragBeenden2(std::uint16_t job, ErrorWord& error) { return callToEnd(services_.AuftragBeenden2, job, error); }
  int AuftragBeendenGesamt(std::uint16_t job, ErrorWord& error) {
    return callToEnd(services_.AuftragBeendenGesamt, job, error);
  }

  // Transfers

  int BausteinEmpfangen(pdu::BlockId block, ByteWriter& buffer, ErrorWord& error) {
    return call(services_.BausteinEmpfangen, block, buffer, error);
  }
  int BausteinEmpfangen_Long(pdu::BlockId block, ByteWriter& buffer, ErrorWord& error) {
    return call(services_.BausteinEmpfangen_Long, block, buffer, error);
  }
  int BausteinInAGUebertragen(const BlockDownload& download, ErrorWord& error);
  int BausteinInAGUebertragen_Long(const BlockDownload& download, ErrorWord& error);
  int BausteineInEEPROMSenden(Bytes data, ErrorWord& error) {
    return call(services_.BausteineInEEPROMSenden, data, error);
  }
  int SDB32769Empfangen(pdu::BlockId block, ByteSink& sink, ErrorWord& error) {
    return call(services_.SDB32769Empfangen, block, sink, error);
  }
  int DateiInEEPROMSenden(ByteSource& image, ErrorWord& error) {
    return call(services_.DateiInEEPROMSenden, image, error);
  }
  int ProjektInMMCSenden(const ArchiveBlock& archive, const BlockDownload& descriptor, ErrorWord& error) {
    return call(services_.ProjektInMMCSenden, archive, descriptor, error);
  }
  void reportProgress(std::size_t bytesSoFar) const {
    if (FortschrittsanzeigeCallBack != nullptr) {
      FortschrittsanzeigeCallBack(static_cast<TQ4_ULONG>(bytesSoFar));
    }
  }

 private:
  template <class Entry, class... Arguments>
  int call(Entry entry, Arguments&&... arguments) {
    return entry != nullptr ? entry(*this, std::forward<Arguments>(arguments)...) : kNotOffered;
  }
  template <class Entry>
  int callToEnd(Entry entry, std::uint16_t job, ErrorWord& error) {
    outstanding.end(job);
    return call(entry, job, error);
  }
  template <class Entry, class... Arguments>
  int callWithPdu(Entry entry, Bytes request, Arguments&... arguments);
  template <class Entry>
  int callWithPdu(Entry entry, Poll poll, ByteWriter& answer, ErrorWord& error);
  template <class Entry, class... Arguments>
  int callPatiently(Entry entry, Arguments&... arguments);
  template <class Entry>
  int callWithJob(Entry entry, const pdu::VariableJob& job, ByteWriter& data, ErrorWord& error);

  [[nodiscard]] std::optional<Bytes> pduOfRequest(Bytes request) const;
  void remember(CpuLocation location);

  const Services& services_;
  Attachments attachments_;
  CpuLocation lastLocation_;
  MPI_DLL_ROUTING_STRUCT lastRoutingZiel_ = kNoRouting;
};

// Sets the three counters to their start values, as every connect does.
void S7_AktionszaehlerRuecksetzen(TMPI_V2Class& connection);

}  // namespace tq4

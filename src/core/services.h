// What a transport offers: one entry per service. An empty entry answers kNotOffered.
//
// A service returns 0 when its dialogue ran as far as the PLC let it, with the verdict of the PLC in the error word,
// and otherwise the code of the step that failed. Requests are bare PDUs. Answers are written with the bytes that the
// transport keeps in front of the PDU.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "pdu/block_information.h"
#include "pdu/error_words.h"
#include "pdu/requests.h"
#include "pdu/transfers.h"
#include "pdu/variables.h"
#include "support/byte_stream.h"
#include "support/bytes.h"

namespace tq4 {

class TMPI_V2Class;

constexpr int kNotOffered = static_cast<std::int16_t>(0x8001);

// Where the CPU sits behind its bus address. A negative rack or slot means that none is given.
struct CpuLocation {
  int rack = -1;
  int slot = -1;
  bool routed = false;  // RoutingZiel names the CPU

  [[nodiscard]] constexpr std::uint8_t rackAndSlot() const {
    return rack < 0 || slot < 0 ? 0 : lowByte(static_cast<unsigned>(slot) + 32U * static_cast<unsigned>(rack));
  }
};

struct SzlQuery {
  std::uint16_t id = 0;
  std::uint16_t index = 0;
  bool followUp = false;
  std::uint16_t followUpWord = 0;  // set by the first answer, sent with each follow-up
};

struct BlockQuery {
  pdu::BlockId block;
  std::span<const std::uint8_t, 3> typeAndNumber;    // what the answer must name
  std::optional<pdu::BlockInformation> information;  // out; also when the answer names another block
};

// One cycle of a continuous job.
struct Poll {
  Bytes request;  // its last two bytes stand for the job number
  std::uint16_t job = 0;
  bool receiveOnly = false;  // the push of the previous cycle is still due
  bool discard = false;      // control only: nobody wants the push
};

struct BlockDownload {
  pdu::BlockId block;
  pdu::LengthDigits lengthText;
  Bytes image;
};

struct ArchiveBlock {
  pdu::BlockId block;
  pdu::LengthDigits lengthText;
  ByteSource& image;
};

struct Services {
  template <class... Arguments>
  using Entry = int (*)(TMPI_V2Class&, Arguments...);

  // The line that names the transport in the heading of a trace file.
  std::string (*traceLine)(const TMPI_V2Class&);
  // For a transport that takes a host's requests in a layout of its own as well: their PDU, or none for error 510.
  std::optional<Bytes> (*pduOfRequest)(Bytes request);

  Entry<std::uint8_t, std::uint8_t, ErrorWord&> EinleitungsSequenz;
  Entry<CpuLocation, ErrorWord&> KommunikationZumAGAufbauen;
  Entry<CpuLocation, ErrorWord&> AktionszaehlerRuecksetzen;
  Entry<> Unbekannt1;
  Entry<ErrorWord&> PDUFestlegen;
  Entry<ErrorWord&> FehlerBeseitigenMitKomuAufbau;
  Entry<> KommunikationAbschliessen;
  // When the host deletes the connection: gives back the handles that another maker's library keeps for it. This is
  // no destructor's work, because at shut-down that library may have ended before ours.
  Entry<> releaseHandles;
  Entry<> MPISchnittstelleSchliessen;
  Entry<ByteWriter&> ErreichbareTeilnehmer;
  Entry<std::uint8_t&> GetDirektAngeschlosseneCPU;

  Entry<const pdu::VariableJob&, ByteWriter&, ErrorWord&> VariableLesen;
  Entry<const pdu::VariableJob&, ByteWriter&, ErrorWord&> VariableSchreiben;
  Entry<Bytes, ByteWriter&, ErrorWord&> DatenDirektAnCpuSenden;

  Entry<ErrorWord&> Neustart;
  Entry<ErrorWord&> Wiederanlauf;
  Entry<ErrorWord&> Stop;
  Entry<ErrorWord&> AGUrloeschen;
  Entry<ErrorWord&> AGKomprimieren;
  Entry<ErrorWord&> RamNachRomUebertragen;
  Entry<pdu::Password, bool&, ErrorWord&> PasswortUebergeben;
  Entry<std::span<std::uint8_t, 8>, ErrorWord&> UhrzeitAuslesen;
  Entry<pdu::DateAndTime, ErrorWord&> UhrzeitUebergeben;

  Entry<SzlQuery&, ByteWriter&, ErrorWord&> InfoUeberAGAbfragen;
  Entry<ByteWriter&, ErrorWord&> AnzahlBausteineImAGAbfragen;
  Entry<std::uint16_t, ByteWriter&, ErrorWord&> BausteineEinesTypsImAGAbfragen;
  Entry<BlockQuery&, ByteWriter&, ErrorWord&> BausteinDatenImAGAbfragen;
  Entry<pdu::BlockId, ByteWriter&, ErrorWord&> BausteinImAGLoeschen;
  Entry<pdu::BlockId, ByteWriter&, ErrorWord&> BausteinLoeschen_A;
  Entry<ByteWriter&, ErrorWord&> BStackDatenAbrufen;
  Entry<std::uint8_t, ByteWriter&, ErrorWord&> UStackDatenAbrufen;
  Entry<std::uint8_t, std::uint8_t, ByteWriter&, ErrorWord&> LStackDatenAbrufen;

  Entry<Bytes, ByteWriter&, ErrorWord&> StatusVariableSingleShot;
  Entry<Bytes, ByteWriter&, ErrorWord&> SteuernVariableSingleShot;
  Entry<Bytes, std::uint16_t&, ErrorWord&> StatusVariableKontinuierlichEinleiten;
  Entry<Bytes, std::uint16_t&, ErrorWord&> SteuernVariableKontinuierlichEinleiten;
  Entry<Bytes, std::uint16_t&, ErrorWord&> BausteinstatusKontinuierlichEinleiten;
  Entry<Bytes, std::uint16_t&, ErrorWord&> BausteinstatusKontinuierlichEinleiten_Neu;
  Entry<const Poll&, ByteWriter&, ErrorWord&> StatusVariableKontinuierlichAbfragen;
  Entry<const Poll&, ByteWriter&, ErrorWord&> SteuernVariableKontinuierlichAbfahren;
  Entry<const Poll&, ByteWriter&, ErrorWord&> BausteinstatusKontinuierlichAufrufen;
  Entry<const Poll&, ByteWriter&, ErrorWord&> BausteinstatusKontinuierlichAufrufen_Neu;
  Entry<ErrorWord&> AuftragAnkuendigen;
  Entry<std::uint16_t, ErrorWord&> AuftragBeenden1;
  Entry<std::uint16_t, ErrorWord&> AuftragBeenden2;
  Entry<std::uint16_t, ErrorWord&> AuftragBeendenGesamt;

  Entry<pdu::BlockId, ByteWriter&, ErrorWord&> BausteinEmpfangen;
  Entry<pdu::BlockId, ByteWriter&, ErrorWord&> BausteinEmpfangen_Long;
  Entry<const BlockDownload&, ErrorWord&> BausteinInAGUebertragen;
  Entry<const BlockDownload&, ErrorWord&> BausteinInAGUebertragen_Long;
  Entry<Bytes, ErrorWord&> BausteineInEEPROMSenden;
  Entry<pdu::BlockId, ByteSink&, ErrorWord&> SDB32769Empfangen;
  Entry<ByteSource&, ErrorWord&> DateiInEEPROMSenden;
  Entry<const ArchiveBlock&, const BlockDownload&, ErrorWord&> ProjektInMMCSenden;
};

}  // namespace tq4

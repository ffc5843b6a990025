// The messages that a NetLink exchanges on its TCP connection: a header of eight bytes, then a payload.
//
// The PC opens a service access point (SAP). It sends each MPI telegram as a data request, which the gateway confirms,
// and gets those of the CPU as data indications. A reply that arrives after its wait has ended is skipped by the next
// wait; the telegrams of the CPU that arrive during other waits are kept, in order, for the next waits for data.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "transport/dialog/late_answers.h"
#include "transport/dialog/link.h"
#include "transport/dialog/mpi.h"
#include "transport/dialog/tcp_stream.h"

namespace tq4::netlink {

constexpr std::size_t kPayloadLength = 2;
constexpr std::size_t kStatus = 5;
constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kLongestPayload = 255;

// The payload of a data request or confirmation begins like that of an indication.
constexpr std::size_t kLocalSap = 0;
constexpr std::size_t kRemoteSap = 1;
constexpr std::size_t kStation = 2;
constexpr std::size_t kIndicationHeadSize = 7;
// The kind and the number of an MPI telegram, in front of its PDU.
constexpr std::size_t kNumberSize = 2;
constexpr std::size_t kLongestTelegram = 250;

// Its bytes stay valid until the next message is received.
struct Message {
  dialog::Outcome outcome;
  Bytes header;
  Bytes payload;

  // Of an indication.
  [[nodiscard]] Bytes telegram() const { return ByteReader{payload}.from(kIndicationHeadSize); }
};

enum class Kind { Confirmation, ShortAcknowledge, Data, Other };

enum class Request : std::uint8_t { Data = 0, Connect = 1 };

// A CPU numbers its telegrams in one byte, 255 numbers in a round, and each is checked against the number expected
// next. No CPU can rightly be further ahead of the PC's acknowledges than one round less one: two telegrams still
// waiting for theirs would share a number, and a gap or a repeat could no longer be seen. So no more early telegrams
// are kept than that, 66 KB at most; of a peer that sends more, the oldest are skipped, and the number check fails.
constexpr std::size_t kMostKept = 254;

struct NetLinkState {
  dialog::TcpStream NetLinkSocket;
  std::uint8_t NetLinkFolgenummer = 1;
  std::uint8_t NetLinkQuittungszaehler = 0;
  std::uint8_t NetLink_DSAP = 0;

  dialog::LateAnswers lateAnswers;
  // The number of a data telegram that was skipped; the CPU still waits for its final acknowledge.
  std::optional<std::uint8_t> skipped;
  // The data indications, whole and oldest first, that came while something else was awaited. Some CPUs send their
  // next telegram as soon as the PC acknowledges any, even ahead of the gateway's confirmation of that acknowledge,
  // or all parts of an answer at once; so they may be the next parts of an answer: the next waits for data take them
  // first.
  std::deque<std::vector<std::uint8_t>> early;
  // What the last wait for data took of them, while its message points into it.
  std::vector<std::uint8_t> taken;
  // More came than are kept, and the oldest was skipped unseen.
  bool earlyLost = false;
  // Confirmations that are still to come for postTelegram().
  int unawaited = 0;
  // A dialogue has broken off, so the CPU's count of its telegrams may be ahead of ours.
  bool outOfStep = false;
  // A reply of the gateway itself did not come in time.
  bool overdue = false;

  void restartNumbering();
  // Once the CPU has acknowledged a job, all that came early is older than the job's answer, and is skipped.
  void passOverEarly(OutstandingTelegrams& outstanding);
  // A new MPI connection is owed nothing.
  void forgetSkipped();
};

bool NetLink_TCPSenden(TMPI_V2Class& connection, Bytes message, Secret secret = {});
// The next message, whatever it is, within the connection's read time-out.
Message NetLink_TCPEmpfangen(TMPI_V2Class& connection);

// The acknowledge message, to which there is no reply.
bool NetLink_QuittungSendenUndZaehlen(TMPI_V2Class& connection);

bool NetLink_VerbindungOeffnenSenden(TMPI_V2Class& connection);
// Whether the SAP is busy; none without a proper reply.
std::optional<bool> NetLink_VerbindungOeffnenAntwortEmpfangen(TMPI_V2Class& connection);
bool NetLink_VerbindungSchliessenSenden(TMPI_V2Class& connection);
bool NetLink_VerbindungSchliessenAntwortEmpfangen(TMPI_V2Class& connection);

// The payload of the reply.
std::optional<Bytes> NetLink_TeilnehmerListeAbfragen(TMPI_V2Class& connection);

// A data request and its confirmation. A telegram that is too long is not sent.
bool NetLink_S7TelegrammSenden(TMPI_V2Class& connection, Bytes telegram, Request request = Request::Data,
                               Secret secret = {});
// The same without waiting for the confirmation.
bool postTelegram(TMPI_V2Class& connection, Bytes telegram);

// An indication from the connection's CPU: of the awaited kind, or of none that is known. The connect answer, which
// names the remote SAP, is not tested for it.
Message NetLink_DatenIndikationEmpfangen(TMPI_V2Class& connection, Kind awaited, bool testRemoteSap = true);
Message NetLink_DatenIndikationEmpfangenMitTimeOut(TMPI_V2Class& connection, Kind awaited,
                                                   const platform::Deadline& deadline, bool testRemoteSap = true);

}  // namespace tq4::netlink

#include "transport/gateway/netlink/messages.h"

#include "support/hex_literal.h"
#include "support/utility.h"
#include "transport/gateway/error_words.h"
#include "transport/gateway/netlink/netlink.h"

namespace tq4::netlink {
namespace {

using dialog::Outcome;
using platform::Deadline;
using platform::IoStatus;

constexpr std::uint16_t kPort = 1099;
constexpr std::size_t kLongestIpText = 29;

constexpr std::uint8_t NetLinkKopfByte0 = 7;
constexpr std::uint8_t NetLinkKopfByte1 = 0xFF;
constexpr std::uint8_t kHighestNumber = 254;

enum Opcode : std::uint8_t { DataRequest = 0x82, StationList = 0x96, OpenSap = 0x97, CloseSap = 0x9A };

// Of a data request, a confirmation and both messages of the station list.
constexpr std::size_t kRequestHeadSize = 5;
constexpr std::size_t kTelegramLength = 6;
// Of the replies to opening and closing.
constexpr std::size_t kSapStatus = 1;

NetLinkState& stateOf(TMPI_V2Class& connection) { return connection.state<NetLinkState>(); }

Deadline readDeadline(const TMPI_V2Class& connection) {
  return Deadline{std::chrono::microseconds{connection.NetLinkTimeOutLesen}};
}

void NetLink_FolgeNummerWeiter(TMPI_V2Class& connection) {
  std::uint8_t& number = stateOf(connection).NetLinkFolgenummer;
  number = lowByte(number % kHighestNumber + 1U);
}

void NetLink_QuittungsZaehlerWeiter(TMPI_V2Class& connection) {
  std::uint8_t& count = stateOf(connection).NetLinkQuittungszaehler;
  count = count == kHighestNumber ? 0 : lowByte(count + 1U);
}

bool NetLink_QuittungSenden(TMPI_V2Class& connection, std::uint16_t count) {
  return NetLink_TCPSenden(connection,
                           ByteBuffer<kHeaderSize>{hex("00 FF")}.u16(count).bytes(hex("FF 00 00 00")).written());
}

bool send(TMPI_V2Class& connection, Opcode opcode, Bytes payload, Secret secret = {}) {
  ByteBuffer<kHeaderSize + kLongestPayload> message;
  message.bytes({NetLinkKopfByte0, NetLinkKopfByte1}).u8(payload.size()).u8(stateOf(connection).NetLinkFolgenummer);
  message.bytes({0, 0, opcode, 0}).bytes(payload);
  return NetLink_TCPSenden(connection, message.written(), secret.behind(kHeaderSize));
}

bool NetLink_DatenAnforderungSenden(TMPI_V2Class& connection, Bytes telegram, Request request, Secret secret) {
  ByteBuffer<kLongestPayload> payload;
  payload.bytes({connection.NetLink_SSAP, stateOf(connection).NetLink_DSAP, connection.AGAdresse});
  payload.u8(static_cast<std::uint8_t>(request)).u8(telegram.size()).bytes(telegram);
  return payload.ok() && send(connection, DataRequest, payload.written(), secret.behind(kRequestHeadSize));
}

Message nextMessage(TMPI_V2Class& connection, const Deadline& deadline) {
  dialog::TcpStream& stream = stateOf(connection).NetLinkSocket;
  IoStatus status = stream.fill(kHeaderSize, deadline);
  if (status == IoStatus::Done) {
    const std::size_t size = kHeaderSize + stream.pending()[kPayloadLength];
    status = stream.fill(size, deadline);
    if (status == IoStatus::Done) {
      const Bytes message = stream.take(connection, size);
      return {Outcome::of(true), message.first(kHeaderSize), message.subspan(kHeaderSize)};
    }
  }
  return {{status == IoStatus::TimedOut ? Outcome::Silent : Outcome::Failed}};
}

// The opcodes of a gateway's messages cannot be relied on, so they are told apart by their payload.
Kind kindOf(const TMPI_V2Class& connection, const Message& message) {
  if (ByteReader{message.payload}.u8At(kLocalSap) != connection.NetLink_SSAP) {
    return Kind::Other;
  }
  if (message.payload.size() == kRequestHeadSize) {
    return Kind::Confirmation;
  }
  switch (ByteReader{message.telegram()}.u8At(0)) {
    case mpi::kAcknowledge: return Kind::ShortAcknowledge;
    case mpi::kData:
    case mpi::kContinuedData: return Kind::Data;
    default: return Kind::Other;
  }
}

std::uint8_t numberOf(const Message& message) { return ByteReader{message.telegram()}.u8At(1); }

Message takeEarly(NetLinkState& state) {
  state.taken = std::move(state.early.front());
  state.early.pop_front();
  const Bytes message{state.taken};
  return {Outcome::of(true), message.first(kHeaderSize), message.subspan(kHeaderSize)};
}

// The CPU still waits for the telegram's final acknowledge.
void skipOldest(NetLinkState& state, OutstandingTelegrams& outstanding) {
  const Message kept = takeEarly(state);
  outstanding.passOver(ByteReader{kept.telegram()}.from(kNumberSize));
  state.skipped = numberOf(kept);
}

void setAside(NetLinkState& state, OutstandingTelegrams& outstanding, const Message& message) {
  if (state.early.size() == kMostKept) {
    skipOldest(state, outstanding);
    state.earlyLost = true;
  }
  std::vector<std::uint8_t>& copy = state.early.emplace_back(message.header.begin(), message.header.end());
  copy.insert(copy.end(), message.payload.begin(), message.payload.end());
}

Message await(TMPI_V2Class& connection, Kind awaited, const Deadline& deadline) {
  NetLinkState& state = stateOf(connection);
  if (awaited == Kind::Data && !state.early.empty()) {
    return takeEarly(state);
  }
  do {
    const Message message = nextMessage(connection, deadline);
    const Kind kind = kindOf(connection, message);
    const bool tooLong = awaited == Kind::Confirmation && !message.telegram().empty();
    if (kind == Kind::Confirmation && state.unawaited > 0) {
      --state.unawaited;
    } else if (!message.outcome.done() || kind == awaited || (kind == Kind::Other && !tooLong)) {
      return message;
    } else if (kind == Kind::Data) {
      setAside(state, connection.outstanding, message);
    }
  } while (!deadline.expired());
  return {{Outcome::Silent}};
}

// Nothing tells an overdue reply from the next one, so what has come in the meantime is dropped.
bool sendCommand(TMPI_V2Class& connection, Opcode opcode, Bytes payload) {
  if (stateOf(connection).overdue) {
    const Deadline giveUp = readDeadline(connection);
    while (nextMessage(connection, Deadline{std::chrono::microseconds::zero()}).outcome.done() && !giveUp.expired()) {
    }
  }
  return send(connection, opcode, payload);
}

Message awaitReply(TMPI_V2Class& connection) {
  const Message reply = await(connection, Kind::Other, readDeadline(connection));
  stateOf(connection).overdue = !reply.outcome.done();
  return reply;
}

bool namesTheCpu(TMPI_V2Class& connection, Bytes payload, bool testRemoteSap) {
  return payload.size() >= kRequestHeadSize && payload[kLocalSap] == connection.NetLink_SSAP &&
         payload[kStation] == connection.AGAdresse &&
         (!testRemoteSap || payload[kRemoteSap] == stateOf(connection).NetLink_DSAP);
}

bool NetLink_DatenBestaetigungEmpfangen(TMPI_V2Class& connection) {
  return namesTheCpu(connection, await(connection, Kind::Confirmation, readDeadline(connection)).payload, true);
}

// The message number moves on only when an exchange has worked.
bool counted(TMPI_V2Class& connection, bool worked) {
  if (worked) {
    NetLink_FolgeNummerWeiter(connection);
  }
  return worked;
}

std::optional<std::uint8_t> statusOfSap(const TMPI_V2Class& connection, Bytes payload) {
  if (payload.size() <= kSapStatus || payload[kLocalSap] != connection.NetLink_SSAP) {
    return std::nullopt;
  }
  return payload[kSapStatus];
}

}  // namespace

void NetLinkState::restartNumbering() {
  NetLinkFolgenummer = 1;
  NetLinkQuittungszaehler = 0;
  NetLink_DSAP = 0;
  unawaited = 0;
}

void NetLinkState::passOverEarly(OutstandingTelegrams& outstanding) {
  while (!early.empty()) {
    skipOldest(*this, outstanding);
  }
  earlyLost = false;
}

void NetLinkState::forgetSkipped() {
  skipped.reset();
  early.clear();
  earlyLost = false;
}

int NetLink_VerbindungAufbauen(TMPI_V2Class& connection, std::string_view ipText) {
  NetLinkState& state = stateOf(connection);
  // A new gateway connection owes nothing.
  state = {};
  connection.outstanding = {};
  const int result = state.NetLinkSocket.open(connection, ipText, kPort,
                                              {.noSocket = errors::kNetLinkNoSocket,
                                               .bindFailed = errors::kNetLinkBindFailed,
                                               .notNonBlocking = errors::kNetLinkNotNonBlocking,
                                               .waitFailed = 529,
                                               .noDelayRefused = errors::kNetLinkOptionRefused});
  if (result == 0) {
    connection.IPAdresseNetLink = ipText.substr(0, kLongestIpText);
  }
  return result;
}

int NetLink_VerbindungAbbauen(TMPI_V2Class& connection) {
  stateOf(connection).NetLinkSocket.close();
  return 0;
}

bool NetLink_TCPSenden(TMPI_V2Class& connection, Bytes message, Secret secret) {
  const std::chrono::microseconds timeout{connection.NetLinkTimeOutSchreiben};
  if (!stateOf(connection).NetLinkSocket.send(connection, message, timeout, secret)) {
    return false;
  }
  // On a fast network the messages follow each other more closely than the gateway can take them.
  if (connection.NetLinkGigabitSleepAusfuehren) {
    U_MyDelay(1);
  }
  return true;
}

Message NetLink_TCPEmpfangen(TMPI_V2Class& connection) { return nextMessage(connection, readDeadline(connection)); }

bool NetLink_QuittungSendenUndZaehlen(TMPI_V2Class& connection) {
  if (!NetLink_QuittungSenden(connection, stateOf(connection).NetLinkQuittungszaehler)) {
    return false;
  }
  NetLink_QuittungsZaehlerWeiter(connection);
  return true;
}

bool NetLink_VerbindungOeffnenSenden(TMPI_V2Class& connection) {
  return sendCommand(connection, OpenSap,
                     ByteBuffer<6>{}.u8(connection.NetLink_SSAP).bytes(hex("FF F0 F0 F0 F0")).written());
}

std::optional<bool> NetLink_VerbindungOeffnenAntwortEmpfangen(TMPI_V2Class& connection) {
  const std::optional<std::uint8_t> status = statusOfSap(connection, awaitReply(connection).payload);
  return counted(connection, status.has_value()) ? std::optional{status != 0} : std::nullopt;
}

bool NetLink_VerbindungSchliessenSenden(TMPI_V2Class& connection) {
  return sendCommand(connection, CloseSap, {&connection.NetLink_SSAP, 1});
}

bool NetLink_VerbindungSchliessenAntwortEmpfangen(TMPI_V2Class& connection) {
  constexpr std::uint8_t kAlsoClosed = 0x98;

  const Message reply = awaitReply(connection);
  const std::uint8_t status = ByteReader{reply.header}.u8At(kStatus);
  return counted(connection, status == kAlsoClosed || (status == 0 && statusOfSap(connection, reply.payload) == 0));
}

std::optional<Bytes> NetLink_TeilnehmerListeAbfragen(TMPI_V2Class& connection) {
  if (!sendCommand(connection, StationList, hex("00 00 00 00 03 00 0A 01"))) {
    return std::nullopt;
  }
  const Bytes payload = awaitReply(connection).payload;
  return counted(connection, payload.size() >= kRequestHeadSize) ? std::optional{payload} : std::nullopt;
}

bool NetLink_S7TelegrammSenden(TMPI_V2Class& connection, Bytes telegram, Request request, Secret secret) {
  return counted(connection, NetLink_DatenAnforderungSenden(connection, telegram, request, secret) &&
                                 NetLink_DatenBestaetigungEmpfangen(connection));
}

bool postTelegram(TMPI_V2Class& connection, Bytes telegram) {
  const bool sent = NetLink_DatenAnforderungSenden(connection, telegram, Request::Data, {});
  stateOf(connection).unawaited += sent ? 1 : 0;
  return counted(connection, sent);
}

Message NetLink_DatenIndikationEmpfangenMitTimeOut(TMPI_V2Class& connection, Kind awaited, const Deadline& deadline,
                                                   bool testRemoteSap) {
  const Message message = await(connection, awaited, deadline);
  ByteReader payload{message.payload};
  const bool whole = payload.has(kIndicationHeadSize, payload.u8At(kTelegramLength));
  if (message.outcome.done() && !(whole && namesTheCpu(connection, message.payload, testRemoteSap))) {
    return {Outcome::of(false)};
  }
  return message;
}

Message NetLink_DatenIndikationEmpfangen(TMPI_V2Class& connection, Kind awaited, bool testRemoteSap) {
  return NetLink_DatenIndikationEmpfangenMitTimeOut(connection, awaited, readDeadline(connection), testRemoteSap);
}

}  // namespace tq4::netlink

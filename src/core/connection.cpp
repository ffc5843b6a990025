#include "core/connection.h"

#include <algorithm>

#include "core/instances.h"
#include "support/scoped_value.h"

namespace tq4 {
namespace {

void renewReference(TMPI_V2Class& connection) {
  connection.Verbindungsreferenz =
      InstanzVerbindungsreferenzVergeben(connection.InstanzID).value_or(connection.Verbindungsreferenz);
}

}  // namespace

void S7_AktionszaehlerRuecksetzen(TMPI_V2Class& connection) {
  constexpr std::uint8_t kFirstRenewedReference = 80;

  connection.FolgenummerSenden = pdu::kFirstSequenceNumber;
  connection.FolgenummerEmpfangen = pdu::kFirstSequenceNumber;
  connection.PDUReferenz = pdu::kFirstReference;
  if (connection.Verbindungsreferenz >= kFirstRenewedReference) {
    renewReference(connection);
  }
}

bool TMPI_V2Class::TraceFileOeffnen() {
  return trace.open(InstanzID,
                    services_.traceLine != nullptr ? services_.traceLine(*this) : "Unbekannte Uebertragung!\n\n");
}

// The connect steps keep what is owed: only the transport knows whether they open a new link.
int TMPI_V2Class::EinleitungsSequenz(std::uint8_t highestAddress, std::uint8_t ownAddress, ErrorWord& error) {
  const int result = call(services_.EinleitungsSequenz, highestAddress, ownAddress, error);
  if (result == 0 && error == 0) {
    HoechsteStationsadresse = highestAddress;
    EigeneStationsadresse = ownAddress;
    EinleitungErfolgt = true;
  }
  return result;
}

int TMPI_V2Class::KommunikationZumAGAufbauen(std::uint8_t plcAddress, CpuLocation location, ErrorWord& error) {
  renewReference(*this);
  AGAdresse = plcAddress;
  if (!location.routed) {
    RoutingZiel = kNoRouting;
  }
  remember(location);
  return call(services_.KommunikationZumAGAufbauen, location, error);
}

// Where a host can run the steps of the connect one by one (Unbekannt1 is the second), it names the CPU here.
int TMPI_V2Class::AktionszaehlerRuecksetzen(CpuLocation location, ErrorWord& error) {
  if (services_.AktionszaehlerRuecksetzen != nullptr && services_.Unbekannt1 != nullptr) {
    remember(location);
  }
  return call(services_.AktionszaehlerRuecksetzen, location, error);
}

void TMPI_V2Class::remember(CpuLocation location) {
  lastLocation_ = location;
  lastRoutingZiel_ = RoutingZiel;
}

int TMPI_V2Class::reconnect(ErrorWord& error) {
  const ScopedValue target{RoutingZiel, lastRoutingZiel_};
  return KommunikationZumAGAufbauen(AGAdresse, lastLocation_, error);
}

int TMPI_V2Class::FehlerBeseitigenMitKomuAufbau(ErrorWord& error) {
  const int result = call(services_.FehlerBeseitigenMitKomuAufbau, error);
  if (result == 0 && error == 0) {
    EinleitungErfolgt = true;
  }
  return result;
}

template <class Entry>
int TMPI_V2Class::callWithJob(Entry entry, const pdu::VariableJob& job, ByteWriter& data, ErrorWord& error) {
  if (entry != nullptr && job.size() > pdu::kMaxVariableJobSize) {
    return errors::kBadArgument;
  }
  return call(entry, job, data, error);
}

int TMPI_V2Class::VariableLesen(Bytes items, ByteWriter& data, ErrorWord& error) {
  return callWithJob(services_.VariableLesen, {pdu::VariableJob::Read, items, {}}, data, error);
}

int TMPI_V2Class::VariableSchreiben(Bytes items, Bytes data, ByteWriter& returnCodes, ErrorWord& error) {
  return callWithJob(services_.VariableSchreiben, {pdu::VariableJob::Write, items, data}, returnCodes, error);
}

bool TMPI_V2Class::DatenDirektAnCpuSenden(Bytes request, ByteWriter& answer, ErrorWord& error) {
  const int result = call(services_.DatenDirektAnCpuSenden, request, answer, error);
  if (result != 0 && result != kNotOffered) {
    error = errors::kCommunication;
  }
  return result == 0 && error == 0;
}

// Compressing memory and taking a block in keep a CPU busy for seconds.
template <class Entry, class... Arguments>
int TMPI_V2Class::callPatiently(Entry entry, Arguments&... arguments) {
  constexpr std::uint16_t kMilliseconds = 9000;
  constexpr std::int32_t kMicroseconds = kMilliseconds * 1000;

  const ScopedValue serial{TimeOut_RS232, std::max(TimeOut_RS232, kMilliseconds)};
  const ScopedValue iso{TimeOutLesen_ZRT_RFC1006, std::max(TimeOutLesen_ZRT_RFC1006, kMicroseconds)};
  const ScopedValue netLink{NetLinkTimeOutLesen, std::max(NetLinkTimeOutLesen, kMicroseconds)};
  const ScopedValue netLinkPro{NetLinkProTimeOutLesen, std::max(NetLinkProTimeOutLesen, kMicroseconds)};
  return call(entry, arguments...);
}

int TMPI_V2Class::AGKomprimieren(ErrorWord& error) { return callPatiently(services_.AGKomprimieren, error); }

int TMPI_V2Class::BausteinInAGUebertragen(const BlockDownload& download, ErrorWord& error) {
  return callPatiently(services_.BausteinInAGUebertragen, download, error);
}

int TMPI_V2Class::BausteinInAGUebertragen_Long(const BlockDownload& download, ErrorWord& error) {
  return callPatiently(services_.BausteinInAGUebertragen_Long, download, error);
}

std::optional<Bytes> TMPI_V2Class::pduOfRequest(Bytes request) const {
  if (request.size() < pdu::kAdapterHeadSize) {
    return std::nullopt;
  }
  return services_.pduOfRequest != nullptr ? services_.pduOfRequest(request) : request.subspan(pdu::kAdapterHeadSize);
}

template <class Entry, class... Arguments>
int TMPI_V2Class::callWithPdu(Entry entry, Bytes request, Arguments&... arguments) {
  if (entry == nullptr) {
    return kNotOffered;
  }
  const std::optional<Bytes> bare = pduOfRequest(request);
  return bare ? entry(*this, *bare, arguments...) : errors::kBadArgument;
}

template <class Entry>
int TMPI_V2Class::callWithPdu(Entry entry, Poll poll, ByteWriter& answer, ErrorWord& error) {
  if (entry == nullptr) {
    return kNotOffered;
  }
  const std::optional<Bytes> bare = pduOfRequest(poll.request);
  poll.request = bare.value_or(Bytes{});
  poll.receiveOnly = poll.receiveOnly && !outstanding.pollAsksAnew(poll.job);
  return bare ? entry(*this, poll, answer, error) : errors::kBadArgument;
}

int TMPI_V2Class::StatusVariableSingleShot(Bytes request, ByteWriter& answer, ErrorWord& error) {
  return callWithPdu(services_.StatusVariableSingleShot, request, answer, error);
}

int TMPI_V2Class::SteuernVariableSingleShot(Bytes request, ByteWriter& answer, ErrorWord& error) {
  return callWithPdu(services_.SteuernVariableSingleShot, request, answer, error);
}

int TMPI_V2Class::StatusVariableKontinuierlichEinleiten(Bytes request, std::uint16_t& job, ErrorWord& error) {
  return callWithPdu(services_.StatusVariableKontinuierlichEinleiten, request, job, error);
}

int TMPI_V2Class::SteuernVariableKontinuierlichEinleiten(Bytes request, std::uint16_t& job, ErrorWord& error) {
  return callWithPdu(services_.SteuernVariableKontinuierlichEinleiten, request, job, error);
}

int TMPI_V2Class::BausteinstatusKontinuierlichEinleiten(Bytes request, std::uint16_t& job, ErrorWord& error) {
  return callWithPdu(services_.BausteinstatusKontinuierlichEinleiten, request, job, error);
}

int TMPI_V2Class::BausteinstatusKontinuierlichEinleiten_Neu(Bytes request, std::uint16_t& job, ErrorWord& error) {
  return callWithPdu(services_.BausteinstatusKontinuierlichEinleiten_Neu, request, job, error);
}

int TMPI_V2Class::StatusVariableKontinuierlichAbfragen(const Poll& poll, ByteWriter& answer, ErrorWord& error) {
  return callWithPdu(services_.StatusVariableKontinuierlichAbfragen, poll, answer, error);
}

int TMPI_V2Class::SteuernVariableKontinuierlichAbfahren(const Poll& poll, ByteWriter& answer, ErrorWord& error) {
  return callWithPdu(services_.SteuernVariableKontinuierlichAbfahren, poll, answer, error);
}

int TMPI_V2Class::BausteinstatusKontinuierlichAufrufen(const Poll& poll, ByteWriter& answer, ErrorWord& error) {
  return callWithPdu(services_.BausteinstatusKontinuierlichAufrufen, poll, answer, error);
}

int TMPI_V2Class::BausteinstatusKontinuierlichAufrufen_Neu(const Poll& poll, ByteWriter& answer, ErrorWord& error) {
  return callWithPdu(services_.BausteinstatusKontinuierlichAufrufen_Neu, poll, answer, error);
}

}  // namespace tq4

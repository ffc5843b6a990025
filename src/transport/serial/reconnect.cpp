#include "transport/serial/reconnect.h"

#include "pdu/szl_identity.h"
#include "transport/serial/frame.h"

namespace tq4::serial {

int introduceAndConnect(TMPI_V2Class& connection, const ReconnectCodes& codes, ErrorWord& error) {
  const int introduced = connection.reintroduce(error);
  if (introduced != 0 || error != 0) {
    return error != 0 ? 0 : codes.introduction;
  }
  if (connection.AktionszaehlerRuecksetzen(connection.lastLocation(), error) != 0) {
    return codes.request;
  }
  if (error != 0) {
    return 0;
  }
  if (connection.Unbekannt1() != 0) {
    return codes.confirm;
  }
  return connection.PDUFestlegen(error) != 0 ? codes.setup : 0;
}

int rebuildConnection(TMPI_V2Class& connection, LastRead lastRead, ErrorWord& error) {
  if (connection.KommunikationAbschliessen() != 0) {
    return -38;
  }
  const int result = introduceAndConnect(connection, kReconnectAfterTransfer, error);
  if (result == 0 && error == 0) {
    SzlQuery protectionData{pdu::kSzlProtection.id, pdu::kSzlProtection.index};
    Telegram unused;
    ErrorWord ignored = 0;
    connection.InfoUeberAGAbfragen(protectionData, unused, lastRead == LastRead::Reported ? error : ignored);
  }
  return result;
}

}  // namespace tq4::serial

// Stands in for Brenta.dll; sim/hosted/brenta_server.h is its other half.
#include "sim/standins/forward.h"

using namespace tq4::sim;

namespace {

using Status = std::uint32_t;
using Server = void**;
using Number = std::int32_t;
using Text = const char*;

constexpr Status kRefused = 1;

// The server's handle is a number of the server's, not an address in this library: the host keeps it while the
// library is freed and loaded again, and a 32-bit Windows may load it elsewhere each time.
constexpr std::uintptr_t kServer = 0x5E7E;

Reply call(Server server, const std::string& line, Buffer data = {}) {
  return reinterpret_cast<std::uintptr_t>(*server) == kServer ? callSimulator({line, std::move(data)})
                                                              : Reply{kRefused};
}

// A failure leaves a value that is no handle.
Status create(const Reply& reply, Number* handle) {
  *handle = reply.status == 0 ? reply.value : -1;
  return reply.status;
}

}  // namespace

STAND_IN_API Status BRNServerOpen(Text name, Server server, Number* client) {
  *server = reinterpret_cast<void*>(kServer);
  return create(call(server, lineOf(__func__, name)), client);
}

STAND_IN_API void BRNServerClose(Server server) { call(server, __func__); }

STAND_IN_API Status BRNMpiOverComPortCreateAdapterEx(Server server, Number client, Text network, Text description,
                                                     Text port, Number baudRate, Number busBaudRate, Number own,
                                                     Number highest, Number* adapter) {
  return create(call(server, lineOf(__func__, client, network, description, port, baudRate, busBaudRate, own, highest)),
                adapter);
}

STAND_IN_API Status BRNISOonTCPCreateAdapter(Server server, Number client, Text network, Text description, Text address,
                                             Number* adapter) {
  return create(call(server, lineOf(__func__, client, network, description, address)), adapter);
}

STAND_IN_API Status BRNDeleteAdapter(Server server, Number client, Number adapter) {
  return call(server, lineOf(__func__, client, adapter)).status;
}

STAND_IN_API Status BRNGetPlcList(Server server, Number client, Number adapter, std::uint8_t* list) {
  const Reply reply = call(server, lineOf(__func__, client, adapter));
  store(reply.data, list, 130);
  return reply.status;
}

STAND_IN_API Status BRNMpiOverComPortCreateLine(Server server, Number client, Number adapter, Text name, Number station,
                                                Number* line) {
  return create(call(server, lineOf(__func__, client, adapter, name, station)), line);
}

STAND_IN_API Status BRNISOonTCPConnect(Server server, Number client, Number adapter, Text name, Text address,
                                       Number slot, Number* line) {
  return create(call(server, lineOf(__func__, client, adapter, name, address, slot)), line);
}

STAND_IN_API Status BRNNegotiatePDUSize(Server server, Number client, Number adapter, Number line, Number zero) {
  return call(server, lineOf(__func__, client, adapter, line, zero)).status;
}

STAND_IN_API Status BRNConnectLine(Server server, Number client, Number adapter, Number line) {
  return call(server, lineOf(__func__, client, adapter, line)).status;
}

STAND_IN_API Status BRNDisConnect(Server server, Number client, Number adapter, Number line) {
  return call(server, lineOf(__func__, client, adapter, line)).status;
}

STAND_IN_API Status BRNSend(Server server, Number client, Number adapter, Number line, Number length,
                            std::uint8_t* pdu) {
  return call(server, lineOf(__func__, client, adapter, line), {pdu, pdu + length}).status;
}

STAND_IN_API Status BRNReceive(Server server, Number client, Number adapter, Number line, std::uint32_t timeout,
                               Number maximum, Number* length, std::uint8_t* pdu) {
  const Reply reply = call(server, lineOf(__func__, client, adapter, line, timeout, maximum));
  *length = store(reply.data, pdu, maximum);
  return reply.status;
}

// These have to be there, but nobody calls them.
STAND_IN_API Status BRNMpiOverComPortConnect(Server, Number, Number, Text, Number, Number*) { return kRefused; }
STAND_IN_API Status BRNGetLineState(Server, Number, Number, Number, Number*) { return kRefused; }
#ifndef INCOMPLETE
STAND_IN_API Status BRNSetPDUSize(Server, Number, Number, Number, Number) { return kRefused; }
#endif

#include "transport/serial/ports.h"

#include <algorithm>
#include <array>

#include "core/instances.h"
#include "tq4/mpi_v2/connection.h"
#include "transport/serial/line.h"

namespace tq4::serial {
namespace {

using platform::SerialPort;

constexpr std::uint16_t kHighestComNumber = 49;

struct SharedPort {
  SerialPort port;
  std::uint32_t baudRate = 0;
};

// Has no destructor, so that only the library's shut-down decides when the ports close.
constinit std::array<SharedPort, kHighestComNumber> ComHandleTabelle{};

struct ComShare {
  SerialPort ClasshandleComID;
};

struct Cable {
  Cable() = default;
  Cable(const Cable&) = delete;
  Cable& operator=(const Cable&) = delete;
  ~Cable() { USBHandle.close(); }

  SerialPort USBHandle;
};

// Null for a number that no port can have.
SharedPort* sharedPort(std::uint16_t comNumber) {
  return comNumber >= 1 && comNumber <= kHighestComNumber ? &ComHandleTabelle[comNumber - 1U] : nullptr;
}

std::vector<TMPI_V2Class*> othersOnPort(const TMPI_V2Class& connection) {
  std::vector<TMPI_V2Class*> others = liveInstances();
  std::erase_if(others, [&](const TMPI_V2Class* other) {
    return other == &connection || other->UebertragungsWeg != TQ4_PC_ADAPTER ||
           other->ComNummer != connection.ComNummer;
  });
  return others;
}

bool RS232_ComVonAnderenUnbenutzt(const TMPI_V2Class& connection) { return othersOnPort(connection).empty(); }

int openSharedPort(TMPI_V2Class& connection, std::uint16_t comNumber, std::uint32_t baudRate, bool& wasOpen) {
  SerialPort& own = connection.state<ComShare>().ClasshandleComID;
  if (own.isOpen()) {
    SchnittstelleSchliessen(connection);
    own = {};
  }
  if (comNumber != connection.ComNummer) {
    connection.EinleitungErfolgt = false;
    connection.ComNummer = comNumber;
  }

  SharedPort* shared = sharedPort(comNumber);
  if (shared == nullptr) {
    return kPortNotOpened;
  }
  wasOpen = shared->port.isOpen();
  if (!wasOpen) {
    *shared = {SerialPort::openCom(comNumber, baudRate), baudRate};
  }
  if (!shared->port.isOpen()) {
    return kPortNotOpened;
  }
  own = shared->port;
  connection.Baudrate = shared->baudRate;
  return 0;
}

}  // namespace

const SerialPort& portOf(TMPI_V2Class& connection) {
  return connection.UebertragungsWeg == TQ4_USB_CABLE ? connection.state<Cable>().USBHandle
                                                      : connection.state<ComShare>().ClasshandleComID;
}

int SchnittstelleOeffnen(TMPI_V2Class& connection, std::uint16_t comNumber, std::uint32_t baudRate, bool& wasOpen) {
  switch (connection.UebertragungsWeg) {
    case TQ4_PC_ADAPTER: wasOpen = false; return openSharedPort(connection, comNumber, baudRate, wasOpen);
    case TQ4_BRENTA_SERIAL:
      wasOpen = false;
      connection.ComNummer = comNumber;
      connection.Baudrate = baudRate;
      return 0;
    default: return 0;
  }
}

int SchnittstelleSchliessen(TMPI_V2Class& connection) {
  if (connection.UebertragungsWeg != TQ4_PC_ADAPTER || !RS232_ComVonAnderenUnbenutzt(connection)) {
    return 0;
  }
  Line{connection}.RS232_PufferLoeschenNachPause();

  // The two differ when the host has set a handle of its own, or when this connection never opened the port.
  SerialPort& own = connection.state<ComShare>().ClasshandleComID;
  bool closed = true;
  if (SharedPort* shared = sharedPort(connection.ComNummer)) {
    if (own == shared->port) {
      own = {};
    }
    closed = shared->port.close();
  }
  return own.close() && closed ? 0 : kPortNotClosed;
}

int USB_SchnittstelleOeffnen(TMPI_V2Class& connection, bool& wasOpen) {
  if (connection.UebertragungsWeg != TQ4_USB_CABLE) {
    return 0;
  }
  wasOpen = false;
  USB_SchnittstelleSchliessen(connection);
  connection.state<Cable>().USBHandle = SerialPort::openUsbCable();
  return portOf(connection).isOpen() ? 0 : kPortNotOpened;
}

int USB_SchnittstelleSchliessen(TMPI_V2Class& connection) {
  if (connection.UebertragungsWeg != TQ4_USB_CABLE) {
    return 0;
  }
  Line{connection}.RS232_PufferLoeschenNachPause();
  return connection.state<Cable>().USBHandle.close() ? 0 : kPortNotClosed;
}

void SetClasshandleComID(TMPI_V2Class& connection, SerialPort port) {
  connection.state<ComShare>().ClasshandleComID = port;
}

bool RS232_ComBereitsEingeleitet(const TMPI_V2Class& connection) {
  const SharedPort* shared = sharedPort(connection.ComNummer);
  const std::vector<TMPI_V2Class*> others = othersOnPort(connection);
  return shared != nullptr && shared->port.isOpen() &&
         std::any_of(others.begin(), others.end(), [](const TMPI_V2Class* other) { return other->EinleitungErfolgt; });
}

void RS232_AlleComPortsSchliessen() {
  for (SharedPort& shared : ComHandleTabelle) {
    shared.port.close();
  }
}

}  // namespace tq4::serial

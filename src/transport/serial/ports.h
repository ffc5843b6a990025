// The ports of the serial transports. Connections with the same COM number share one port, which belongs to the
// process; the USB cable belongs to its connection.
#pragma once

#include <cstdint>

#include "core/connection.h"
#include "platform/serial_port.h"

namespace tq4::serial {

constexpr int kPortNotOpened = 512;
constexpr int kPortNotClosed = 513;

// The port of the connection's kind; not open before the connection has opened it.
const platform::SerialPort& portOf(TMPI_V2Class& connection);

// These four return 0 for a connection of another kind. A Brenta serial line notes the number and the rate.
int SchnittstelleOeffnen(TMPI_V2Class& connection, std::uint16_t comNumber, std::uint32_t baudRate, bool& wasOpen);
int SchnittstelleSchliessen(TMPI_V2Class& connection);
int USB_SchnittstelleOeffnen(TMPI_V2Class& connection, bool& wasOpen);
int USB_SchnittstelleSchliessen(TMPI_V2Class& connection);

void SetClasshandleComID(TMPI_V2Class& connection, platform::SerialPort port);

// Whether another connection has introduced the adapter on this one's COM port, and so relies on it.
bool RS232_ComBereitsEingeleitet(const TMPI_V2Class& connection);

void RS232_AlleComPortsSchliessen();

}  // namespace tq4::serial

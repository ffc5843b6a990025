// The serial PC adapter, transport kind 100, and the USB cable, kind 105, which offers only the steps of the link.
#pragma once

#include "core/connection.h"

namespace tq4::serial {

Services pcAdapterServices();
Services usbCableServices();

// The parts of pcAdapterServices().
void addConnect(Services& services);
void addJobs(Services& services);
void addResets(Services& services);
void addTransfers(Services& services);

int RS232_EinleitungsSequenz(TMPI_V2Class& connection, std::uint8_t highestAddress, std::uint8_t ownAddress,
                             ErrorWord& error);
void RS232_AnstehendesTelegrammAbholen(TMPI_V2Class& connection);

}  // namespace tq4::serial

// Questions about the PC's network adapters. Each takes the list that the system has just given.
#pragma once

#include <span>
#include <string_view>

#include "platform/adapters.h"
#include "tq4/mpi_v2/network.h"

namespace tq4::network {

using AdapterList = std::span<const platform::NetworkAdapter>;

// Returns the number of records filled.
int Netz_GetNetAdapterImPC(AdapterList adapters, MPI_DLL_NETZWERK_ADAPTER_STRUCT* const* records);
int Netz_GetAnzahlNetAdapterMitGueltigerIP(AdapterList adapters);
bool Netz_IstNetAdapterImPCVorhandenUndMitIPGueltig(AdapterList adapters, std::string_view name,
                                                    std::string_view ipAddress);

// The texts are empty when these are false.
bool Netz_GetIPAdresseVonNetAdapter(AdapterList adapters, std::string_view name, std::span<char> ipAddress);
bool Netz_GetErstenNetAdapterImPCMitGueltigerIP(AdapterList adapters, std::span<char> name, std::span<char> description,
                                                std::span<char> ipAddress);
bool Netz_GetNetAdapterBeschreibungZuName(AdapterList adapters, std::string_view name, std::span<char> description);

std::optional<platform::MacAddress> Netz_GetMacAdresseVonNetAdapter(AdapterList adapters, std::string_view description,
                                                                    std::string_view name);

}  // namespace tq4::network

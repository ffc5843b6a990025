#include "tq4/mpi_v2/connection.h"

#include "api/guard.h"
#include "api/library.h"
#include "core/routing.h"
#include "support/ip_address.h"
#include "transport/tcp/iso/iso.h"

using namespace tq4;
using namespace tq4::api;

bool MPI_V2_NeueInstanzAnlegen(int* id, unsigned short transport) {
  if (id == nullptr) {
    return false;
  }
  *id = guarded(-1, [&] {
    const TMPI_V2Class* connection = createInstance(transport, servicesOf(transport));
    return connection != nullptr ? connection->InstanzID : -1;
  });
  return *id != -1;
}

bool MPI_V2_InstanzLoeschen(int id) {
  return withConnection(id, false, [&](TMPI_V2Class& connection) {
    connection.releaseHandles();
    return deleteInstance(id);
  });
}

unsigned short MPI_V2_GetUebertragungsWeg(int id) {
  return withConnection<unsigned short>(id, 0xFFFF,
                                        [](TMPI_V2Class& connection) { return connection.UebertragungsWeg; });
}

unsigned short MPI_V2_GetKommunikationAlive(int id) {
  return withConnection<unsigned short>(id, 0x8000,
                                        [](TMPI_V2Class& connection) { return connection.KommunikationAlive; });
}

int MPI_V2_VerbindungZuCPAufbauen_ZRT_RFC1006(int id, char* ip, int slot, int rack) {
  return service(id, {ip}, [&](TMPI_V2Class& connection) {
    if (!namesOneCpu(rack, slot) || !normalisedToHost(ip)) {
      return int{errors::kBadArgument};
    }
    return iso::RFC1006_VerbindungAufbauen(connection, ip, slot, rack);
  });
}

int MPI_V2_VerbindungZuCPAbbauen_ZRT_RFC1006(int id) { return service(id, {}, iso::RFC1006_VerbindungAbbauen); }

short MPI_V2_EinleitungsSequenz(int id, unsigned char highestAddress, unsigned char ownAddress, short* error) {
  return service(id, {error}, [&](TMPI_V2Class& connection) {
    return connection.EinleitungsSequenz(highestAddress, ownAddress, errorWord(error));
  });
}

short MPI_V2_KommunikationZumAGAufbauen(int id, unsigned char plcAddress, short* error, int rack, int slot,
                                        bool routing) {
  const CpuLocation location{rack, slot, routing};
  return service(id, {error}, [&](TMPI_V2Class& connection) {
    return namesOneCpu(location) ? connection.KommunikationZumAGAufbauen(plcAddress, location, errorWord(error))
                                 : int{errors::kBadArgument};
  });
}

short MPI_V2_KELVANO_KommunikationZumAGAufbauen(int id, unsigned char plcAddress, short* error) {
  return MPI_V2_KommunikationZumAGAufbauen(id, plcAddress, error, -1, -1, false);
}

short MPI_V2_MPI_AktionszaehlerRuecksetzen(int id, short* error, int rack, int slot, bool routing) {
  const CpuLocation location{rack, slot, routing};
  return service(id, {error}, [&](TMPI_V2Class& connection) {
    return namesOneCpu(location) ? connection.AktionszaehlerRuecksetzen(location, errorWord(error))
                                 : int{errors::kBadArgument};
  });
}

short MPI_V2_MPI_Unbekannt1(int id) {
  return service(id, {}, [](TMPI_V2Class& connection) { return connection.Unbekannt1(); });
}

short MPI_V2_MPI_PDUFestlegen(int id, short* error) { return plainService(id, error, &TMPI_V2Class::PDUFestlegen); }

short MPI_V2_MPI_FehlerBeseitigenMitKomuAufbau(int id, short* error) {
  return plainService(id, error, &TMPI_V2Class::FehlerBeseitigenMitKomuAufbau);
}

short MPI_V2_MPI_KommunikationAbschliessen(int id) {
  return service(id, {}, [](TMPI_V2Class& connection) { return connection.KommunikationAbschliessen(); });
}

short MPI_V2_MPI_MPISchnittstelleSchliessen(int id) {
  return service(id, {}, [](TMPI_V2Class& connection) { return connection.MPISchnittstelleSchliessen(); });
}

short MPI_V2_MPI_GetDirektAngeschlosseneCPU(int id, unsigned char* address) {
  return service(id, {address},
                 [&](TMPI_V2Class& connection) { return connection.GetDirektAngeschlosseneCPU(*address); });
}

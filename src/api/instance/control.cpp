#include "tq4/mpi_v2/control.h"

#include "api/guard.h"

using namespace tq4;
using namespace tq4::api;

short MPI_V2_MPI_Stop(int id, short* error) { return plainService(id, error, &TMPI_V2Class::Stop); }

short MPI_V2_MPI_Neustart(int id, short* error) { return plainService(id, error, &TMPI_V2Class::Neustart); }

short MPI_V2_MPI_Wiederanlauf(int id, short* error) { return plainService(id, error, &TMPI_V2Class::Wiederanlauf); }

short MPI_V2_MPI_AGUrloeschen(int id, short* error) { return plainService(id, error, &TMPI_V2Class::AGUrloeschen); }

short MPI_V2_MPI_AGKomprimieren(int id, short* error) { return plainService(id, error, &TMPI_V2Class::AGKomprimieren); }

short MPI_V2_MPI_RamNachRomUebertragen(int id, short* error) {
  return plainService(id, error, &TMPI_V2Class::RamNachRomUebertragen);
}

short MPI_V2_MPI_PasswortUebergeben(int id, unsigned char* password, int* accepted, short* error) {
  return service(id, {password, accepted, error}, [&](TMPI_V2Class& connection) {
    bool wasAccepted = false;
    const int result =
        connection.PasswortUebergeben(pdu::Password{password, pdu::Password::extent}, wasAccepted, errorWord(error));
    if (result != kNotOffered) {
      *accepted = wasAccepted ? 1 : 0;
    }
    return result;
  });
}

short MPI_V2_MPI_UhrzeitAuslesen(int id, unsigned char* clock, short* error) {
  return service(id, {clock, error}, [&](TMPI_V2Class& connection) {
    return connection.UhrzeitAuslesen(std::span<std::uint8_t, 8>{clock, 8}, errorWord(error));
  });
}

short MPI_V2_MPI_UhrzeitUebergeben(int id, unsigned char* clock, short* error) {
  return service(id, {clock, error}, [&](TMPI_V2Class& connection) {
    return connection.UhrzeitUebergeben(pdu::DateAndTime{clock, pdu::DateAndTime::extent}, errorWord(error));
  });
}

bool MPI_V2_MPI_DatenDirektAnCpuSenden(int id, unsigned char* request, unsigned short requestLength,
                                       unsigned char* answer, unsigned short* answerLength, short* error) {
  constexpr std::size_t kLongestAnswer = 493;

  return withConnection(id, false, [&](TMPI_V2Class& connection) {
    if (anyNull(request, answer, answerLength, error)) {
      return false;
    }
    ByteWriter writer{MutableBytes{answer, kLongestAnswer}};
    const bool exchanged = connection.DatenDirektAnCpuSenden({request, requestLength}, writer, errorWord(error));
    *answerLength = static_cast<unsigned short>(exchanged ? writer.size() : 0);
    return exchanged;
  });
}

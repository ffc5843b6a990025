#include "tq4/mpi_v2/serial.h"

#include "api/guard.h"
#include "transport/serial/ports.h"

using namespace tq4;
using namespace tq4::api;

short MPI_V2_MPI_SchnittstelleOeffnen(int id, unsigned short comNumber, TQ4_LONG baudRate, bool* wasOpen) {
  return service(id, {wasOpen}, [&](TMPI_V2Class& connection) {
    return serial::SchnittstelleOeffnen(connection, comNumber, static_cast<std::uint32_t>(baudRate), *wasOpen);
  });
}

short MPI_V2_MPI_SchnittstelleSchliessen(int id) { return service(id, {}, serial::SchnittstelleSchliessen); }

short MPI_V2_SetClasshandleComID(int id, void* handle) {
  return service(id, {handle}, [&](TMPI_V2Class& connection) {
    serial::SetClasshandleComID(connection, platform::SerialPort{reinterpret_cast<std::intptr_t>(handle)});
    return 0;
  });
}

short MPI_V2_USB_SchnittstelleOeffnen(int id, char* /*path*/, bool* wasOpen) {
  return service(id, {wasOpen},
                 [&](TMPI_V2Class& connection) { return serial::USB_SchnittstelleOeffnen(connection, *wasOpen); });
}

short MPI_V2_USB_SchnittstelleSchliessen(int id) { return service(id, {}, serial::USB_SchnittstelleSchliessen); }

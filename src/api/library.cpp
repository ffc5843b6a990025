#include "api/library.h"

#include "core/instances.h"
#include "platform/packet_capture.h"
#include "platform/tcp_socket.h"
#include "tq4/mpi_v2/connection.h"
#include "transport/gateway/netlink/netlink.h"
#include "transport/gateway/netlink_pro/netlink_pro.h"
#include "transport/serial/ports.h"
#include "transport/serial/serial.h"
#include "transport/tcp/brenta/binding.h"
#include "transport/tcp/brenta/brenta.h"
#include "transport/tcp/iso/iso.h"
#include "transport/tcp/s7online/s7online.h"

namespace tq4::api {
namespace {

template <Services (*build)()>
const Services& built() {
  static const Services services = build();
  return services;
}

void BibliothekStarten() { platform::startNetwork(); }

// What this frees is kept in variables without destructors, so it does not matter in which order statics end.
void BibliothekBeenden() {
  serial::RS232_AlleComPortsSchliessen();
  brenta::brentaLibrary.unload();
  platform::unloadCaptureLibrary();
  deleteAllInstances();
  platform::stopNetwork();
}

const struct Lifetime {
  Lifetime() { BibliothekStarten(); }
  ~Lifetime() { BibliothekBeenden(); }
} lifetime;

}  // namespace

const Services& servicesOf(std::uint16_t kind) {
  static constexpr Services kNothing{};
  switch (kind) {
    case TQ4_PC_ADAPTER: return built<serial::pcAdapterServices>();
    case TQ4_USB_CABLE: return built<serial::usbCableServices>();
    case TQ4_NETLINK: return built<netlink::netLinkServices>();
    case TQ4_ISO_ON_TCP: return built<iso::isoOnTcpServices>();
    case TQ4_BRENTA_SERIAL: return built<brenta::brentaSerialServices>();
    case TQ4_BRENTA_RFC1006: return built<brenta::brentaRfc1006Services>();
    case TQ4_S7ONLINE: return built<s7online::s7OnlineServices>();
    case TQ4_NETLINK_PRO: return built<netlink_pro::netLinkProServices>();
    default: return kNothing;
  }
}

}  // namespace tq4::api

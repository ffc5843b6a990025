#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "harness/private_network.h"

namespace tq4::test {
namespace {

// Not closed on exec: ip(8) finds a namespace through it.
int currentNamespace() { return ::open("/proc/thread-self/ns/net", O_RDONLY); }

void enter(int networkNamespace) {
  if (::setns(networkNamespace, CLONE_NEWNET) != 0) {
    throw std::runtime_error{std::string{"setns: "} + std::strerror(errno)};
  }
}

// An ordinary user first becomes root of a user namespace, for the rest of the process.
bool enterNewNamespace() {
  if (::unshare(CLONE_NEWNET) == 0) {
    return true;
  }
  const uid_t user = ::geteuid();
  const gid_t group = ::getegid();
  if (::unshare(CLONE_NEWUSER) != 0) {
    return false;
  }
  std::ofstream{"/proc/self/setgroups"} << "deny";
  std::ofstream{"/proc/self/uid_map"} << "0 " << user << " 1";
  std::ofstream{"/proc/self/gid_map"} << "0 " << group << " 1";
  return ::unshare(CLONE_NEWNET) == 0;
}

}  // namespace

void PrivateNetworkTest::SetUp() {
  outside_ = currentNamespace();
  if (!enterNewNamespace()) {
    GTEST_SKIP() << "This system allows no network namespaces: " << std::strerror(errno);
  }
  devices_ = currentNamespace();
  ASSERT_TRUE(enterNewNamespace());
  pc_ = currentNamespace();

  ip(std::string{"link add "} + kPcAdapter + " address " + kPcMac + " type veth peer name " + kDeviceAdapter +
     " netns /proc/self/fd/" + std::to_string(devices_));
  bringUp(kPcAdapter, kPcAddress);
  atDevices([] { bringUp(kDeviceAdapter, kDeviceAddress); });
  // The end that came up first drops frames until the kernel has noticed the carrier; asking for it makes it notice.
  ip(std::string{"link show "} + kPcAdapter + " >/dev/null");
}

void PrivateNetworkTest::TearDown() {
  // An ordinary user has no way back, and is left with loopback.
  ::setns(outside_, CLONE_NEWNET);
  for (const int descriptor : {outside_, pc_, devices_}) {
    ::close(descriptor);
  }
}

void PrivateNetworkTest::atDevices(const std::function<void()>& action) const {
  enter(devices_);
  try {
    action();
  } catch (...) {
    enter(pc_);
    throw;
  }
  enter(pc_);
}

void PrivateNetworkTest::bringUp(const std::string& adapter, const std::string& address) {
  // IPv6 would chatter on the cable.
  std::ofstream{"/proc/sys/net/ipv6/conf/" + adapter + "/disable_ipv6"} << 1;
  ip("link set lo up");
  ip("address add " + address + "/24 broadcast + dev " + adapter);
  ip("link set " + adapter + " up");
}

void PrivateNetworkTest::ip(const std::string& arguments) {
  if (std::system(("PATH=$PATH:/usr/sbin:/sbin ip " + arguments).c_str()) != 0) {
    throw std::runtime_error{"failed: ip " + arguments};
  }
}

}  // namespace tq4::test

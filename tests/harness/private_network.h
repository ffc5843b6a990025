// An Ethernet cable between two network namespaces that lead nowhere else. Linux only.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tq4::test {

// For as long as a test runs, its thread lives at the PC's end. There is no default route at either end. The test is
// skipped where the system allows no namespaces.
class PrivateNetworkTest : public testing::Test {
 protected:
  static constexpr const char* kPcAdapter = "pc0";
  static constexpr const char* kPcAddress = "10.77.0.1";  // of a /24, like the next
  static constexpr const char* kPcMac = "02:00:00:00:00:01";
  static constexpr const char* kDeviceAdapter = "device0";
  static constexpr const char* kDeviceAddress = "10.77.0.2";

  void SetUp() override;
  void TearDown() override;

  // Runs `action` at the other end. The sockets that it opens and the threads that it starts stay there.
  void atDevices(const std::function<void()>& action) const;

  // Runs ip(8) at the caller's end, as in ip("address add 10.77.0.3/24 dev device0"). Throws when that fails.
  static void ip(const std::string& arguments);

 private:
  static void bringUp(const std::string& adapter, const std::string& address);

  int outside_ = -1;
  int pc_ = -1;
  int devices_ = -1;
};

}  // namespace tq4::test

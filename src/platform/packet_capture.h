// Raw Ethernet frames, through the capture library that the host has had loaded.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tq4::platform {

// True when the library and all the functions needed from it are there. Nothing stays loaded otherwise.
bool loadCaptureLibrary();
bool isCaptureLibraryLoaded();
void unloadCaptureLibrary();

struct CaptureDevice {
  std::string name;
  std::string description;
};

// Nothing when the library is not loaded or cannot tell.
std::optional<std::vector<CaptureDevice>> captureDevices();

// All frames that pass one device, whoever they are for. The library must stay loaded while it is open.
class PacketCapture {
 public:
  enum class OpenResult { Open, NotLoaded, DeviceRefused, ModeRefused };

  PacketCapture() = default;
  PacketCapture(const PacketCapture&) = delete;
  PacketCapture& operator=(const PacketCapture&) = delete;
  ~PacketCapture() { close(); }

  // The other functions are for a capture that is Open.
  OpenResult open(const char* device);

  [[nodiscard]] bool send(std::span<const std::uint8_t> frame);
  // The next frame, valid until the next call. Nothing when none came in time, or the device has gone.
  std::optional<std::span<const std::uint8_t>> receive(std::chrono::microseconds timeout);

 private:
  void close();

  void* handle_ = nullptr;
};

}  // namespace tq4::platform

#include "platform/packet_capture.h"

#include <array>
#include <memory>
#include <utility>

#include "platform/library.h"
#include "platform/real_deadline.h"

namespace tq4::platform {
namespace {

// The parts of libpcap's interface that are used here, so that building needs none of its headers.
struct DeviceEntry {  // the head of pcap_if
  DeviceEntry* next;
  const char* name;
  const char* description;
};

struct FrameHeader {  // pcap_pkthdr
  long seconds;
  long microseconds;
  std::uint32_t capturedLength;
  std::uint32_t wireLength;
};

using ErrorText = std::array<char, 256>;

struct Functions {
  void* (*openLive)(const char* device, int snapshotLength, int promiscuous, int milliseconds, char* error);
  int (*setNonBlock)(void* handle, int on, char* error);
  int (*sendPacket)(void* handle, const std::uint8_t* frame, int length);
  int (*next)(void* handle, const FrameHeader** header, const std::uint8_t** frame);
  void (*close)(void* handle);
  int (*findAllDevices)(DeviceEntry** first, char* error);
  void (*freeAllDevices)(DeviceEntry* first);
};

Functions pcap{};
// Without a destructor: the library's shut-down frees it in its place among the other steps, whichever statics have
// ended by then.
constinit Library* library = nullptr;

constexpr int kSnapshotLength = 65535;
// How long the system may hold frames back in order to deliver several at once.
constexpr int kBatchMilliseconds = 1;
constexpr std::chrono::milliseconds kPollInterval{1};

std::string textOrEmpty(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

bool loadCaptureLibrary() {
  if (library == nullptr) {
    auto loaded = std::make_unique<Library>(Library::packetCapture());
    if (loaded->find("pcap_open_live", pcap.openLive) && loaded->find("pcap_setnonblock", pcap.setNonBlock) &&
        loaded->find("pcap_sendpacket", pcap.sendPacket) && loaded->find("pcap_next_ex", pcap.next) &&
        loaded->find("pcap_close", pcap.close) && loaded->find("pcap_findalldevs", pcap.findAllDevices) &&
        loaded->find("pcap_freealldevs", pcap.freeAllDevices)) {
      library = loaded.release();
    } else {
      pcap = {};
    }
  }
  return library != nullptr;
}

bool isCaptureLibraryLoaded() { return library != nullptr; }

void unloadCaptureLibrary() {
  delete std::exchange(library, nullptr);
  pcap = {};
}

std::optional<std::vector<CaptureDevice>> captureDevices() {
  DeviceEntry* first = nullptr;
  ErrorText error{};
  if (!isCaptureLibraryLoaded() || pcap.findAllDevices(&first, error.data()) != 0) {
    return std::nullopt;
  }
  const std::unique_ptr<DeviceEntry, void (*)(DeviceEntry*)> owner{first, pcap.freeAllDevices};
  std::vector<CaptureDevice> devices;
  for (const DeviceEntry* entry = first; entry != nullptr; entry = entry->next) {
    devices.push_back({textOrEmpty(entry->name), textOrEmpty(entry->description)});
  }
  return devices;
}

PacketCapture::OpenResult PacketCapture::open(const char* device) {
  close();
  if (!isCaptureLibraryLoaded()) {
    return OpenResult::NotLoaded;
  }
  ErrorText error{};
  handle_ = pcap.openLive(device, kSnapshotLength, /*promiscuous=*/1, kBatchMilliseconds, error.data());
  if (handle_ == nullptr) {
    return OpenResult::DeviceRefused;
  }
  // Only on Windows does a blocking read end with its time-out; elsewhere it waits for a frame that may never come.
  if (pcap.setNonBlock(handle_, /*on=*/1, error.data()) != 0) {
    close();
    return OpenResult::ModeRefused;
  }
  return OpenResult::Open;
}

void PacketCapture::close() {
  if (handle_ != nullptr) {
    pcap.close(handle_);
    handle_ = nullptr;
  }
}

bool PacketCapture::send(std::span<const std::uint8_t> frame) {
  return pcap.sendPacket(handle_, frame.data(), static_cast<int>(frame.size())) == 0;
}

std::optional<std::span<const std::uint8_t>> PacketCapture::receive(std::chrono::microseconds timeout) {
  const RealDeadline deadline{timeout};
  while (true) {
    const FrameHeader* header = nullptr;
    const std::uint8_t* frame = nullptr;
    const int frames = pcap.next(handle_, &header, &frame);
    if (frames > 0) {
      return std::span{frame, header->capturedLength};
    }
    if (frames < 0 || deadline.remaining().count() == 0) {
      return std::nullopt;
    }
    systemClock().sleep(kPollInterval);
  }
}

}  // namespace tq4::platform

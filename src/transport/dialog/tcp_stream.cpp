#include "transport/dialog/tcp_stream.h"

#include <algorithm>

#include "support/ip_address.h"

namespace tq4::dialog {

using platform::IoStatus;

int TcpStream::open(const TMPI_V2Class& connection, std::string_view ipText, std::uint16_t port,
                    const OpenCodes& codes) {
  // Nothing accepts a connection there, so a text that is no address fails like a host that is not there.
  constexpr Ipv4Address kNowhere{255, 255, 255, 255};

  close();
  const std::optional<Ipv4Address> local = connection.networkCard();
  if (!local) {
    return codes.bindFailed;
  }
  switch (socket_.open(*local, parseHostAddress(ipText).value_or(kNowhere), port)) {
    using Result = platform::TcpSocket::OpenResult;
    case Result::Open: return 0;
    case Result::NoSocket: break;
    case Result::BindFailed: return codes.bindFailed;
    case Result::NotNonBlocking: return codes.notNonBlocking;
    case Result::WaitFailed: return codes.waitFailed;
    case Result::NoDelayRefused: return codes.noDelayRefused;
  }
  return codes.noSocket;
}

void TcpStream::close() {
  socket_.close();
  begin_ = end_ = 0;
}

bool TcpStream::send(TMPI_V2Class& connection, Bytes frame, std::chrono::microseconds timeout, Secret secret) {
  const platform::IoResult sent = socket_.send(frame, timeout);
  if (sent.status != IoStatus::Done) {
    // The peer would complete half a frame with the start of the next one, and might write that to an operand.
    if (sent.count != 0) {
      close();
    }
    return false;
  }
  connection.trace.frame(TraceDirection::ToPlc, frame, secret);
  connection.KommunikationAliveErhoehen();
  return true;
}

IoStatus TcpStream::fill(std::size_t count, const platform::Deadline& deadline) {
  if (count > kCapacity) {
    return IoStatus::Failed;
  }
  while (end_ - begin_ < count) {
    if (begin_ != 0) {
      const Bytes kept = pending();
      std::copy(kept.begin(), kept.end(), buffer_.begin());
      begin_ = 0;
      end_ = kept.size();
    }
    const platform::IoResult received = socket_.receive(MutableBytes{buffer_}.subspan(end_), deadline.remaining());
    if (received.status != IoStatus::Done) {
      return received.status;
    }
    end_ += received.count;
  }
  return IoStatus::Done;
}

MutableBytes TcpStream::take(TMPI_V2Class& connection, std::size_t count, Secret secret) {
  const MutableBytes frame = MutableBytes{buffer_}.subspan(begin_, std::min(count, end_ - begin_));
  begin_ += frame.size();
  connection.trace.frame(TraceDirection::FromPlc, frame, secret);
  connection.KommunikationAliveErhoehen();
  return frame;
}

}  // namespace tq4::dialog

#include "cameras/simulated_camera.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>

namespace murmex {

SimulatedCamera::SimulatedCamera(QObject* parent) : QObject(parent), socket_(new QUdpSocket(this)) {
  // Cameras sit on the hall network: no proxy, and no system proxy lookup on a thread of its own.
  socket_->setProxy(QNetworkProxy::NoProxy);
  // The socket signals only from the event loop, so datagrams are handled in batches there, never
  // while Listen runs.
  connect(socket_, &QUdpSocket::readyRead, this, &SimulatedCamera::ReadDatagrams);
}

bool SimulatedCamera::Listen(const QHostAddress& address, quint16 port) {
  // With port 0 the system picks a free port, and Port reads back which one.
  return socket_->bind(address, port);
}

quint16 SimulatedCamera::Port() const {
  return socket_->localPort();
}

void SimulatedCamera::SetSilent(bool silent) {
  silent_ = silent;
}

void SimulatedCamera::ReadDatagrams() {
  // Drains every queued datagram, because readyRead may stand for several of them.
  while (socket_->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = socket_->receiveDatagram();
    const auto message = ParseViscaIpDatagram(datagram.data());
    // Datagrams that are not well-formed VISCA over IP are dropped without an answer, even when
    // the camera is not silent.
    if (!message)
      continue;
    // makeReply addresses the answer to the datagram's sender. Each answer echoes the request's
    // sequence number, so the controller can match it.
    auto answer = [&](ViscaPayloadType type, const QByteArray& payload) {
      if (!silent_)
        socket_->writeDatagram(
            datagram.makeReply(ViscaIpDatagram({type, message->sequence, payload})));
    };
    if (message->type == ViscaPayloadType::ControlCommand) {
      // The single 0x01 byte matches the payload ViscaIpResetSequence sends.
      answer(ViscaPayloadType::ControlReply, QByteArray(1, '\x01'));
      continue;
    }
    // Inquiries, replies and device settings are ignored.
    if (message->type != ViscaPayloadType::Command)
      continue;
    const auto command = ParseViscaCommand(message->payload);
    if (!command) {
      // The reply always carries sender 1 and socket 0, whatever address the command named.
      answer(ViscaPayloadType::Reply,
             ViscaReplyPacket(
                 {ViscaReplyKind::Error, 1, 0, static_cast<std::uint8_t>(ViscaError::Syntax), {}}));
      continue;
    }
    // Emitted before the answers go out, and also when silent.
    emit commandReceived(*command, message->sequence);
    // Two separate datagrams with the same sequence number: first the acknowledge (90 41 FF), then
    // the completion (90 51 FF).
    answer(ViscaPayloadType::Reply, ViscaReplyPacket({ViscaReplyKind::Acknowledge, 1, 1, 0, {}}));
    answer(ViscaPayloadType::Reply, ViscaReplyPacket({ViscaReplyKind::Completion, 1, 1, 0, {}}));
  }
}

QString SimulatedCameraLogLine(const ViscaCommand& command, std::uint32_t sequence) {
  // A body of 01 04 3F 02 07 to address 1 with sequence 4 gives "recall-preset 7 camera 1 sequence
  // 4". Any other body is rebuilt into a full packet and printed as hex.
  const QString what =
      command.recallPreset
          ? QStringLiteral("recall-preset %1").arg(*command.recallPreset)
          : QStringLiteral("command %1")
                .arg(QString::fromLatin1(ViscaPacket(command.address, command.body).toHex(' ')));
  return QStringLiteral("%1 camera %2 sequence %3").arg(what).arg(command.address).arg(sequence);
}

}  // namespace murmex

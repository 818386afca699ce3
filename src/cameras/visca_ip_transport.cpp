/*
 * Drives VISCA cameras over UDP from one shared socket bound by Open. Each camera's state lives in
 * cameras_ under its number. Send stores the newest packet as pending, and Transmit sends it under
 * a fresh sequence number and starts the camera's single-shot deadline. ReadDatagrams matches a
 * reply to its camera by the sender's address and port. Any reply from that camera stops the
 * deadline. A reply that also carries the pending sequence number ends the command with
 * commandDone or commandRefused. When the deadline fires with a command still pending, TimedOut
 * marks the camera silent once and sends the command again.
 */
#include "cameras/visca_ip_transport.h"

#include "cameras/visca.h"

#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

namespace murmex {

// Defined here and also used for the serial transport's log lines.
Q_LOGGING_CATEGORY(lcCameras, "murmex.cameras")

ViscaIpTransport::ViscaIpTransport(Timing timing, QObject* parent)
    : QObject(parent), timing_(timing), socket_(new QUdpSocket(this)) {
  // Cameras sit on the hall network: no proxy, and no system proxy lookup on a thread of its own.
  socket_->setProxy(QNetworkProxy::NoProxy);
  connect(socket_, &QUdpSocket::readyRead, this, &ViscaIpTransport::ReadDatagrams);
}

ViscaIpTransport::~ViscaIpTransport() = default;

bool ViscaIpTransport::Open() {
  // Calling Open again on a bound socket keeps its port.
  if (socket_->state() == QAbstractSocket::BoundState)
    return true;
  // Port 0 lets the system choose; the cameras answer to whatever port that turns out to be.
  if (!socket_->bind(QHostAddress::Any, 0)) {
    qCWarning(lcCameras) << "no local UDP port for the cameras:" << socket_->errorString();
    return false;
  }
  return true;
}

void ViscaIpTransport::AddCamera(int camera, const QString& host, quint16 port) {
  // The camera entry is created on first use. Calling this again for the same number overwrites
  // its host and port and adds another deadline timer.
  Camera& state = cameras_[camera];
  state.host = host;
  state.port = port;
  state.deadline = new QTimer(this);
  state.deadline->setSingleShot(true);
  connect(state.deadline, &QTimer::timeout, this, [this, camera] { TimedOut(camera); });
  if (host == QLatin1String("localhost")) {
    state.address = QHostAddress(QHostAddress::LocalHost);
  } else if (!state.address.setAddress(host)) {
    QHostInfo::lookupHost(host, this, [this, camera](const QHostInfo& info) {
      // The camera is looked up again by number instead of keeping a reference from before the
      // lookup.
      auto it = cameras_.find(camera);
      if (it == cameras_.end())
        return;
      if (info.addresses().isEmpty()) {
        // The address stays null, so commands keep waiting and the deadline reports the camera
        // silent.
        qCWarning(lcCameras) << "camera" << camera << "host not found:" << it->second.host;
        return;
      }
      it->second.address = info.addresses().constFirst();
      // A command sent while the name was still unresolved goes out as soon as the address is
      // known.
      if (!it->second.pending.isEmpty())
        Transmit(camera, it->second);
    });
  }
}

void ViscaIpTransport::Send(int camera, const QByteArray& packet) {
  auto it = cameras_.find(camera);
  // An empty packet, such as one that ViscaPacket refused to build, is ignored. A new packet
  // replaces any command still waiting for its answer.
  if (it == cameras_.end() || packet.isEmpty())
    return;
  it->second.pending = packet;
  Transmit(camera, it->second);
}

void ViscaIpTransport::Transmit(int camera, Camera& state) {
  // Until the address is known the command waits; the deadline still reports a silent camera.
  if (!state.deadline->isActive())
    state.deadline->start(state.silent ? timing_.retry : timing_.answer);
  if (state.address.isNull())
    return;
  // Every send, the retries included, takes a new sequence number, so late answers to an earlier
  // send no longer match pendingSequence.
  state.pendingSequence = state.nextSequence++;
  const QByteArray datagram =
      ViscaIpDatagram({ViscaPayloadType::Command, state.pendingSequence, state.pending});
  if (socket_->writeDatagram(datagram, state.address, state.port) != datagram.size())
    qCDebug(lcCameras) << "camera" << camera << "send failed:" << socket_->errorString();
}

void ViscaIpTransport::TimedOut(int camera) {
  Camera& state = cameras_.at(camera);
  // Nothing is left to resend once the command has completed or been refused.
  if (state.pending.isEmpty())
    return;
  if (!state.silent) {
    state.silent = true;
    qCWarning(lcCameras) << "camera" << camera << "does not answer at" << state.host << state.port;
    emit cameraSilent(camera);
  }
  // The deadline has fired, so Transmit starts it again, this time with the retry interval because
  // silent is now set.
  Transmit(camera, state);
}

void ViscaIpTransport::Answered(int camera, Camera& state) {
  // After an acknowledge no deadline runs until the next send, and the command keeps waiting for
  // its completion.
  state.deadline->stop();
  if (state.silent) {
    state.silent = false;
    qCInfo(lcCameras) << "camera" << camera << "answers again";
    emit cameraAnswering(camera);
  }
}

void ViscaIpTransport::ReadDatagrams() {
  while (socket_->hasPendingDatagrams()) {
    const QNetworkDatagram datagram = socket_->receiveDatagram();
    const auto message = ParseViscaIpDatagram(datagram.data());
    // Only Reply datagrams are used here; control replies and everything else are skipped.
    if (!message || message->type != ViscaPayloadType::Reply)
      continue;
    const auto reply = ParseViscaReply(message->payload);
    if (!reply)
      continue;
    for (auto& [camera, state] : cameras_) {
      // TolerantConversion lets an IPv4 address match the same address in IPv4-mapped IPv6 form.
      // When two cameras share an address and port, the lowest camera number gets the reply.
      if (state.port != datagram.senderPort() ||
          !state.address.isEqual(datagram.senderAddress(), QHostAddress::TolerantConversion))
        continue;
      // Answers to a replaced command only show that the camera is there.
      Answered(camera, state);
      if (message->sequence != state.pendingSequence || state.pending.isEmpty())
        break;
      // An acknowledge only shows that the camera is alive, so the command stays pending.
      if (reply->kind == ViscaReplyKind::Completion) {
        state.pending.clear();
        emit commandDone(camera);
      } else if (reply->kind == ViscaReplyKind::Error) {
        state.pending.clear();
        qCWarning(lcCameras) << "camera" << camera << "refused a command, error" << reply->error;
        emit commandRefused(camera, reply->error);
      }
      break;
    }
  }
}

}  // namespace murmex

/*
 * The serial counterpart of ViscaIpTransport, with the same Send, deadline and silent handling.
 * Each camera has its own serial device, set up in AddCamera and opened lazily by OpenPort from
 * Transmit. Read splits the incoming bytes into packets at the 0xFF terminator. The line carries
 * no sequence numbers, so any valid reply counts as the camera answering. A completion or error
 * that arrives while a command is pending ends that command.
 */
#include "cameras/visca_serial_transport.h"

#include "cameras/visca.h"

#include <QSerialPort>
#include <QTimer>

namespace murmex {

namespace {

constexpr char kTerminator = static_cast<char>(0xFF);

}  // namespace

ViscaSerialTransport::ViscaSerialTransport(ViscaIpTransport::Timing timing, QObject* parent)
    : QObject(parent), timing_(timing) {}

ViscaSerialTransport::~ViscaSerialTransport() = default;

void ViscaSerialTransport::AddCamera(int camera, const QString& device) {
  Camera& state = cameras_[camera];
  state.device = device;
  // The device is configured here but not opened yet. The first Transmit opens it, and a later one
  // reopens it after it has been closed.
  state.port = new QSerialPort(device, this);
  state.port->setBaudRate(kBaudRate);
  state.port->setDataBits(QSerialPort::Data8);
  state.port->setParity(QSerialPort::NoParity);
  state.port->setStopBits(QSerialPort::OneStop);
  state.port->setFlowControl(QSerialPort::NoFlowControl);
  connect(state.port, &QSerialPort::readyRead, this, [this, camera] { Read(camera); });
  // A device pulled out: closed now, opened again with the next retry.
  connect(state.port, &QSerialPort::errorOccurred, this,
          [this, camera](QSerialPort::SerialPortError error) {
            if (error == QSerialPort::ResourceError)
              cameras_.at(camera).port->close();
          });
  state.deadline = new QTimer(this);
  state.deadline->setSingleShot(true);
  connect(state.deadline, &QTimer::timeout, this, [this, camera] { TimedOut(camera); });
}

bool ViscaSerialTransport::OpenPort(int camera, Camera& state) {
  if (state.port->isOpen())
    return true;
  if (!state.port->open(QIODevice::ReadWrite)) {
    // Logged only at debug level, because an absent device fails again on every retry.
    qCDebug(lcCameras) << "camera" << camera << "device" << state.device
                       << "not opened:" << state.port->errorString();
    // Clears the failed open's error so the port does not keep showing it on later attempts.
    state.port->clearError();
    return false;
  }
  // Bytes left over from before the port was closed would otherwise be joined onto the first new
  // reply.
  state.received.clear();
  return true;
}

void ViscaSerialTransport::Send(int camera, const QByteArray& packet) {
  auto it = cameras_.find(camera);
  if (it == cameras_.end() || packet.isEmpty())
    return;
  it->second.pending = packet;
  Transmit(camera, it->second);
}

void ViscaSerialTransport::Transmit(int camera, Camera& state) {
  if (!state.deadline->isActive())
    state.deadline->start(state.silent ? timing_.retry : timing_.answer);
  // The deadline is already running, so a device that cannot be opened is still reported silent
  // and retried every retry interval.
  if (!OpenPort(camera, state))
    return;
  // Written by the event loop as the line takes it: a 7-byte recall is 7 ms at 9600 baud.
  if (state.port->write(state.pending) != state.pending.size())
    qCDebug(lcCameras) << "camera" << camera << "write failed:" << state.port->errorString();
}

void ViscaSerialTransport::TimedOut(int camera) {
  Camera& state = cameras_.at(camera);
  if (state.pending.isEmpty())
    return;
  // Reported once, and the retries go on until the camera answers.
  if (!state.silent) {
    state.silent = true;
    qCWarning(lcCameras) << "camera" << camera << "does not answer on" << state.device;
    emit cameraSilent(camera);
  }
  Transmit(camera, state);
}

void ViscaSerialTransport::Read(int camera) {
  Camera& state = cameras_.at(camera);
  state.received += state.port->readAll();
  qsizetype end = 0;
  // With received holding 90 41 FF 90 51, the acknowledge 90 41 FF is taken out, and 90 51 stays
  // behind for its terminator.
  while ((end = state.received.indexOf(kTerminator)) >= 0) {
    const QByteArray packet = state.received.left(end + 1);
    state.received.remove(0, end + 1);
    const auto reply = ParseViscaReply(packet);
    // Noise that ends in 0xFF but is no valid reply is dropped here and leaves the deadline
    // running.
    if (!reply)
      continue;
    state.deadline->stop();
    if (state.silent) {
      state.silent = false;
      qCInfo(lcCameras) << "camera" << camera << "answers again";
      emit cameraAnswering(camera);
    }
    // No sequence numbers exist on the line, so whatever completion or error arrives is taken as
    // the answer to the pending command.
    if (state.pending.isEmpty())
      continue;
    if (reply->kind == ViscaReplyKind::Completion) {
      state.pending.clear();
      emit commandDone(camera);
    } else if (reply->kind == ViscaReplyKind::Error) {
      state.pending.clear();
      qCWarning(lcCameras) << "camera" << camera << "refused a command, error" << reply->error;
      emit commandRefused(camera, reply->error);
    }
  }
  // A buffer that grows past kMaxReplyBytes without any terminator is thrown away, so a stream of
  // noise cannot grow it without limit.
  if (state.received.size() > kMaxReplyBytes)
    state.received.clear();
}

}  // namespace murmex

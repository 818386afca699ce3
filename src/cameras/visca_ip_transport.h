#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

class QTimer;
class QUdpSocket;

namespace murmex {

Q_DECLARE_LOGGING_CATEGORY(lcCameras)

// Sends VISCA commands to cameras over UDP, one socket for all of them, and never waits: a
// command goes out at once and the answers arrive as signals. Only the newest command of a
// camera matters (a newer recall makes an older one pointless), so a command not yet answered
// is replaced by the next. A camera that does not answer within the answer time is reported once
// and the command is sent again every retry interval until it answers.
class ViscaIpTransport : public QObject {
  Q_OBJECT
 public:
  struct Timing {
    std::chrono::milliseconds answer{500};
    std::chrono::milliseconds retry{2000};
  };

  explicit ViscaIpTransport(Timing timing, QObject* parent = nullptr);
  ~ViscaIpTransport() override;

  // Binds the socket to a free local port; false when the system refuses one.
  [[nodiscard]] bool Open();
  // A camera at HOST (an address, or a name looked up without blocking) and port.
  void AddCamera(int camera, const QString& host, quint16 port);
  // Sends a VISCA packet (ViscaPacket, ViscaRecallPreset) to a camera added before.
  void Send(int camera, const QByteArray& packet);

 signals:
  void commandDone(int camera);
  void commandRefused(int camera, int error);
  // Once when a camera stops answering (or never answered), once when it answers again.
  void cameraSilent(int camera);
  void cameraAnswering(int camera);

 private:
  struct Camera {
    QString host;
    QHostAddress address;
    quint16 port = 0;
    std::uint32_t nextSequence = 0;
    QByteArray pending;  // the command waiting for its completion
    std::uint32_t pendingSequence = 0;
    bool silent = false;
    QTimer* deadline = nullptr;
  };

  void Transmit(int camera, Camera& state);
  void ReadDatagrams();
  void TimedOut(int camera);
  void Answered(int camera, Camera& state);

  Timing timing_;
  QUdpSocket* socket_ = nullptr;
  std::map<int, Camera> cameras_;
};

}  // namespace murmex

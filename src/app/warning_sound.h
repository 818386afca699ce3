#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

namespace murmex {

// The main window's media player for the speaker time warning. Without a wave output device the
// warning is the system beep. The ready flag keeps a warning from restarting one still playing.
class WarningSound : public QObject {
  Q_OBJECT
 public:
  explicit WarningSound(QObject* parent = nullptr);
  ~WarningSound() override;

  // The number of the computer's wave output devices.
  int WaveOutputCount() const { return waveOutputs_; }
  // Opens the file for playing; false when it cannot be used (missing, unreadable, not a wave
  // file).
  bool Open(const QString& path);
  QString OpenFile() const { return file_; }
  // Plays the warning once: the opened file when ready, else the system beep.
  void Play();
  bool Ready() const { return ready_; }
  void SetReady() { ready_ = true; }

 private:
  int waveOutputs_ = 0;
  bool ready_ = true;
  QString file_;
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
};

}  // namespace murmex

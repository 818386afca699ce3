#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

namespace murmex {

// Plays a wave file as a preview while the operator moves through files in the sound file
// dialog. Without an audio output nothing is played.
class SoundPreview : public QObject {
  Q_OBJECT

 public:
  explicit SoundPreview(QObject* parent = nullptr);
  ~SoundPreview() override;

  // Plays the file when it is a ".wav" file; other files are ignored.
  void Play(const QString& path);
  // True for the file names that are previewed.
  static bool IsWaveFile(const QString& path);

 private:
  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
};

}  // namespace murmex

/*
 * Plays .wav files for preview through one media player. The player is created by the first Play
 * that finds an audio output and is reused afterwards. Each Play stops the sound before it and
 * then starts the new file; with no output present, every call checks again.
 */
#include "windows/config/sound_preview.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace murmex {

SoundPreview::SoundPreview(QObject* parent) : QObject(parent) {}

SoundPreview::~SoundPreview() = default;

bool SoundPreview::IsWaveFile(const QString& path) {
  return path.endsWith(QLatin1String(".wav"), Qt::CaseInsensitive);
}

void SoundPreview::Play(const QString& path) {
  if (!IsWaveFile(path))
    return;
  if (player_ == nullptr) {
    if (QMediaDevices::audioOutputs().isEmpty())
      return;
    player_ = new QMediaPlayer(this);
    output_ = new QAudioOutput(this);
    player_->setAudioOutput(output_);
  }
  player_->stop();
  player_->setSource(QUrl::fromLocalFile(path));
  player_->play();
}

}  // namespace murmex

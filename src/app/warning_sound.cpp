/*
 * Plays the opened wave file through a media player that exists only when an output device was
 * found; the ready flag is cleared on play and set again when the player reports the end of the
 * media or invalid media.
 */
#include "app/warning_sound.h"

#include "windows/config/sound_preview.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace murmex {

WarningSound::WarningSound(QObject* parent)
    : QObject(parent), waveOutputs_(static_cast<int>(QMediaDevices::audioOutputs().size())) {
  if (waveOutputs_ == 0)
    return;
  player_ = new QMediaPlayer(this);
  output_ = new QAudioOutput(this);
  player_->setAudioOutput(output_);
  connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus s) {
    if (s == QMediaPlayer::EndOfMedia || s == QMediaPlayer::InvalidMedia)
      ready_ = true;
  });
}

WarningSound::~WarningSound() = default;

bool WarningSound::Open(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable() || !SoundPreview::IsWaveFile(path))
    return false;
  file_ = path;
  if (player_)
    player_->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
  return true;
}

void WarningSound::Play() {
  if (!player_ || file_.isEmpty()) {
    QApplication::beep();
    return;
  }
  // A warning still playing is neither restarted nor queued; this call is simply dropped.
  if (!ready_)
    return;
  ready_ = false;
  player_->setPosition(0);
  player_->play();
}

}  // namespace murmex

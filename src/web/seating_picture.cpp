#include "web/seating_picture.h"

#include <QBuffer>
#include <QtConcurrent/QtConcurrentRun>

namespace murmex {

namespace {

QByteArray EncodePng(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

}  // namespace

SeatingPicture::SeatingPicture(QObject* parent) : QObject(parent) {
  connect(&encoding_, &QFutureWatcher<QByteArray>::finished, this, &SeatingPicture::TakeEncoded);
}

SeatingPicture::~SeatingPicture() {
  // The worker holds its own copy of the image; waiting only keeps it from outliving the program.
  encoding_.waitForFinished();
}

void SeatingPicture::SetSource(Source source) {
  source_ = std::move(source);
  changed_ = true;
}

bool SeatingPicture::Update() {
  if (!changed_)
    return false;
  changed_ = false;
  QImage image = source_ ? source_() : QImage();
  // A repaint that draws the same pixels (a vote refresh without a new key) is no new picture.
  if (image == image_)
    return false;
  image_ = std::move(image);
  ++changes_;
  if (image_.isNull()) {
    png_.clear();
    version_ = 0;
    emit Encoded();
    return true;
  }
  // A newer picture replaces one still being encoded: the older result is dropped on arrival.
  encodingChange_ = changes_;
  encoding_.setFuture(QtConcurrent::run(EncodePng, image_));
  return true;
}

void SeatingPicture::TakeEncoded() {
  if (encodingChange_ != changes_ || image_.isNull())
    return;
  png_ = encoding_.result();
  version_ = changes_;
  emit Encoded();
}

void SeatingPicture::WaitForEncoding() {
  if (encoding_.isFinished() && (encodingChange_ != changes_ || version_ == changes_))
    return;
  encoding_.waitForFinished();
  TakeEncoded();
}

}  // namespace murmex

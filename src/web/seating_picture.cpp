#include "web/seating_picture.h"

#include <QBuffer>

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
  png_.clear();
  ++changes_;
  return true;
}

const QByteArray& SeatingPicture::Png() {
  if (png_.isEmpty() && !image_.isNull())
    png_ = EncodePng(image_);
  return png_;
}

}  // namespace murmex

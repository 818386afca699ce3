#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>

namespace murmex {

// The seating page of the hall display as the web page shows it: the image the display window
// draws, taken from its source only after the seating view was marked changed and kept until the
// next change, and encoded as PNG once, when a browser first asks for it (the encoding costs
// several times the drawing, and no browser may be showing the seating page). Its version moves
// only when the picture itself changed, so a browser fetches it again only then.
// User-interface thread only.
class SeatingPicture {
 public:
  // The seating page as the display draws it; a null image when no seating view is open.
  using Source = std::function<QImage()>;

  void SetSource(Source source);
  // The view's look may have changed (votes, presence, blinking, size, a view opened or closed).
  void MarkChanged() { changed_ = true; }
  bool Pending() const { return changed_; }
  // Takes the picture when it was marked changed; true when it differs.
  bool Update();
  // 0 while there is no picture; otherwise a number that is new for every new picture.
  int Version() const { return image_.isNull() ? 0 : changes_; }
  // The picture as PNG, encoded on the first call after a change; empty while there is none.
  const QByteArray& Png();

 private:
  Source source_;
  bool changed_ = true;
  QImage image_;
  QByteArray png_;
  int changes_ = 0;
};

}  // namespace murmex

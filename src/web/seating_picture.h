#pragma once

#include <QByteArray>
#include <QFutureWatcher>
#include <QImage>
#include <QObject>

#include <functional>

namespace murmex {

// The seating page of the hall display as the web page shows it: the image the display window
// draws, taken from its source only after the seating view was marked changed, and encoded as PNG
// on a worker thread (the encoding costs several times the drawing, tens of milliseconds for a
// large hall, and would hold up the console). Its version moves only when the PNG of a picture
// that really differs is ready, so a browser fetches it only then and always gets those bytes.
// Owned and called on the user-interface thread; only the encoding runs elsewhere.
class SeatingPicture : public QObject {
  Q_OBJECT
 public:
  // The seating page as the display draws it; a null image when no seating view is open.
  using Source = std::function<QImage()>;

  explicit SeatingPicture(QObject* parent = nullptr);
  ~SeatingPicture() override;

  void SetSource(Source source);
  // The view's look may have changed (votes, presence, blinking, size, a view opened or closed).
  void MarkChanged() { changed_ = true; }
  bool Pending() const { return changed_; }
  // Takes the picture when it was marked changed; true when it differs (its PNG follows with
  // Encoded, or at once when the view closed).
  bool Update();
  // 0 while there is no picture; otherwise a number that is new for every new picture.
  int Version() const { return version_; }
  // The PNG of Version(); empty while there is none.
  const QByteArray& Png() const { return png_; }
  // Blocks until an encoding under way has finished and been taken (benchmarks and tests).
  void WaitForEncoding();

 signals:
  // A new picture's PNG is ready and Version() has moved.
  void Encoded();

 private:
  void TakeEncoded();

  Source source_;
  bool changed_ = true;
  QImage image_;  // the last picture taken, encoded or being encoded
  QByteArray png_;
  int version_ = 0;
  int changes_ = 0;
  QFutureWatcher<QByteArray> encoding_;
  int encodingChange_ = 0;  // the change the running encoding belongs to
};

}  // namespace murmex

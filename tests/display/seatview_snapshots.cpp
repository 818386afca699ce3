// Saves pictures of the ready-made hall during a vote into the folder given as the argument:
// the display's full-size seating page and the same view fitted into a small dashboard panel.
#include "display/vrs_demo_hall.h"
#include "display/vrs_look.h"
#include "display/vrs_renderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

using namespace murmex;

namespace {

// A believable vote: mostly yes, some no and abstain, a few not voted, one bad reading.
void CastVotes(VrsSeatMap& seats) {
  for (auto& [number, seat] : seats) {
    const quint32 n = number;
    int vote = kVrsVoteYes;
    if (n % 7 == 0)
      vote = kVrsVoteNo;
    else if (n % 9 == 0)
      vote = kVrsVoteAbstain;
    else if (n % 11 == 0 || n == 4)
      vote = kVrsVoteNone;
    ApplyVrsVoteState(*seat, vote, n == 17, true);
  }
}

bool Save(const QImage& image, const QString& path) {
  if (image.save(path))
    return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  VrsSeatMap seats;
  BuildVrsDemoHall(seats, 40, false);
  CastVotes(seats);
  VrsBackground background;
  background.color = 0x3D332B;
  background.picture = VrsDemoHallPicture();

  // The display's paint box is larger than the view: the seats are centred in it.
  const QSize page(1000, 640);
  CenterVrsSeats(seats, page.width(), page.height());
  QImage full(page, QImage::Format_RGB32);
  {
    QPainter painter(&full);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawVrsView(painter, page, background, seats, true);
  }

  QImage small(QSize(420, 300), QImage::Format_RGB32);
  {
    QPainter painter(&small);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawVrsViewFitted(painter, small.size(), page, background, seats, false);
  }
  return Save(full, out.filePath(QStringLiteral("seating-view-vote.png"))) &&
                 Save(small, out.filePath(QStringLiteral("seating-view-vote-small.png")))
             ? 0
             : 1;
}

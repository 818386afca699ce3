// Saves pictures of the ready-made hall during a vote into the folder given as the argument,
// through the same path the display takes: the view stored in the view tables, opened as the
// seating page of a vote, the seats' votes applied by list position, then painted full size (the
// display's seating page) and fitted into a small panel (the vote dashboard's graphic view).
#include "rules/display/seating_view_demo_hall.h"
#include "rules/display/seating_view_page.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

using namespace murmex;

namespace {

// A believable vote: mostly yes, some no and abstain, a few not voted, one bad reading.
int VoteOf(quint32 seat) {
  if (seat % 7 == 0)
    return kVrsVoteNo;
  if (seat % 9 == 0)
    return kVrsVoteAbstain;
  if (seat % 11 == 0 || seat == 4)
    return kVrsVoteNone;
  return kVrsVoteYes;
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
  QTemporaryDir root;
  const int hall = StoreVrsDemoHall(root.path(), QStringLiteral("Стандарт"),
                                    QStringLiteral("Зал заседаний"), 40);
  SeatingViewTables dm;
  std::vector<SeatingViewEntry> views;
  if (hall == 0 || !dm.Startup(root.path(), QStringLiteral("Стандарт"), views, hall))
    return 1;

  // The seating list holds seats 1 ... 40 in order.
  std::vector<quint32> seatsByPosition;
  for (quint32 n = 1; n <= 40; ++n)
    seatsByPosition.push_back(n);
  const QSize page(1000, 640);
  VrsSeatingPage seating;
  if (!seating.Open(dm, hall, seatsByPosition, page))
    return 1;
  for (int position = 0; position < 40; ++position) {
    const quint32 seat = seatsByPosition[static_cast<std::size_t>(position)];
    seating.ApplyVote(position, VoteOf(seat), seat == 17, true);
  }
  seating.BlinkTick();
  seating.BlinkTick();  // the blinking seat in its lit phase

  QImage full(page, QImage::Format_RGB32);
  {
    QPainter painter(&full);
    seating.Paint(painter, page);
  }
  QImage small(QSize(420, 300), QImage::Format_RGB32);
  {
    QPainter painter(&small);
    seating.PaintFitted(painter, small.size());
  }
  return Save(full, out.filePath(QStringLiteral("seating-view-vote.png"))) &&
                 Save(small, out.filePath(QStringLiteral("seating-view-vote-small.png")))
             ? 0
             : 1;
}

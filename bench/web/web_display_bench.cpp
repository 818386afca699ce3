// The web publisher under 100 browsers of our own: how long one change of the display state
// takes to reach every client (median and 95th percentile over many changes), and the
// publisher's CPU use while the 100 clients stay connected and nothing changes. Then what one
// new seating picture costs the user-interface thread: a hall of 500 seats with a floor plan
// drawn into the paint box of a full-HD display, compared and encoded as PNG.
//
//   web_display_bench [clients] [changes] [idle seconds]     (runs without and with 500 voters)
//   web_display_bench --console HOST:PORT PID [clients] [idle seconds]
//
// The second form connects the clients to a running console and reports its process CPU use
// without and with the idle clients.
#include "link/list_mirror.h"
#include "rules/display/display_state.h"
#include "rules/display/seat_look.h"
#include "rules/display/seating_view_demo_hall.h"
#include "rules/display/seating_view_renderer.h"
#include "web/display_snapshot.h"
#include "web/seating_picture.h"
#include "web/web_display_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// Runs the event loop of this thread, asleep between events, until done() or the time is up.
template <typename Done>
bool Pump(Done done, int timeoutMs) {
  QEventLoop loop;
  QTimer check;
  check.setInterval(1);
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done() || Clock::now() > end)
      loop.quit();
  });
  check.start();
  if (!done())
    loop.exec();
  return done();
}

// Runs the event loop of this thread for ms milliseconds without polling anything.
void Idle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// The clients live on their own thread, as browsers live in other processes: receiving never
// runs on the publisher's thread. Each receipt is stamped when it arrives.
class ClientPool : public QObject {
 public:
  void Open(const QUrl& url, int count) {
    for (int i = 0; i < count; ++i) {
      auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
      connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray&) {
        const std::int64_t now = NowNs();
        const std::lock_guard lock(mutex_);
        arrivals_.push_back(now);
      });
      connect(socket, &QWebSocket::connected, this, [this] { ++connected_; });
      socket->open(url);
    }
  }
  int Connected() const { return connected_.load(); }
  std::size_t Arrivals() {
    const std::lock_guard lock(mutex_);
    return arrivals_.size();
  }
  std::vector<std::int64_t> TakeArrivals() {
    const std::lock_guard lock(mutex_);
    return std::exchange(arrivals_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::int64_t> arrivals_;
  std::atomic<int> connected_{0};
};

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// utime + stime of a process in seconds.
double ProcessCpuSeconds(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly))
    return -1.0;
  const QByteArray text = stat.readAll();
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const std::size_t index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
  return values[index];
}

struct Pool {
  QThread thread;
  ClientPool* clients = new ClientPool;
  Pool() {
    clients->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, clients, &QObject::deleteLater);
    thread.start();
  }
  ~Pool() {
    thread.quit();
    thread.wait();
  }
  bool Open(const QUrl& url, int count) {
    QMetaObject::invokeMethod(clients, [this, url, count] { clients->Open(url, count); });
    return Pump([&] { return clients->Connected() == count; }, 30000);
  }
};

int RunInProcess(int clientCount, int changes, int idleSeconds, int voters) {
  using namespace murmex;
  // 30 speakers waiting and the vote list with its results (0 voters: no vote list).
  ListMirror speakers;
  ListMirror votes;
  std::vector<showdelegateintable> rows;
  for (int i = 0; i < std::max(voters, 30); ++i)
    rows.push_back(
        showdelegateintable::Make("Делегат " + std::to_string(i + 1), "Организация", "Член"));
  speakers.FillBoth({rows.begin(), rows.begin() + 30});
  votes.FillBoth({rows.begin(), rows.begin() + voters});
  for (int i = 0; i < voters; ++i)
    votes.WriteVoteText(i, i % 3 == 0 ? "Против" : "За");
  DisplayState state;
  state.SetRowSource(DisplayList::Speaker, &speakers);
  state.SetRowSource(DisplayList::Vote, &votes);
  state.SetListCount(DisplayList::Speaker, 30);
  state.SetListCount(DisplayList::Vote, voters);

  WebDisplayServer server(state);
  WebDisplaySettings settings;
  settings.port = 0;
  QString error;
  if (!server.Start(settings, &error)) {
    std::fprintf(stderr, "cannot listen: %s\n", qPrintable(error));
    return 1;
  }
  Pool pool;
  if (!pool.Open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.Port())), clientCount) ||
      !Pump([&] { return pool.clients->Arrivals() >= static_cast<std::size_t>(clientCount); },
            30000)) {
    std::fprintf(stderr, "clients did not connect\n");
    return 1;
  }
  pool.clients->TakeArrivals();

  std::vector<double> latencies;
  std::vector<double> lastClient;
  std::vector<double> published;
  std::int64_t start = 0;
  QObject::connect(&server, &WebDisplayServer::Published,
                   [&] { published.push_back(static_cast<double>(NowNs() - start) / 1e6); });
  for (int change = 0; change < changes; ++change) {
    // Spaced beyond the publishing interval: the figure is the path itself, not the wait for
    // the next tick (which adds at most the interval when changes come faster).
    Idle(WebDisplayServer::kIntervalMs + 20);
    start = NowNs();
    state.SetCurrentSpeakers(QStringLiteral("Делегат %1").arg(change));
    if (!Pump([&] { return pool.clients->Arrivals() >= static_cast<std::size_t>(clientCount); },
              10000)) {
      std::fprintf(stderr, "change %d did not reach every client\n", change);
      return 1;
    }
    double slowest = 0;
    for (std::int64_t arrival : pool.clients->TakeArrivals()) {
      const double ms = static_cast<double>(arrival - start) / 1e6;
      latencies.push_back(ms);
      slowest = std::max(slowest, ms);
    }
    lastClient.push_back(slowest);
  }
  std::printf("%d voters: state message %d bytes, %d clients, %d changes\n", voters,
              static_cast<int>(DisplaySnapshotJson(state).size()), clientCount, changes);
  std::printf("change handed to every client socket: median %.2f ms, p95 %.2f ms\n",
              Percentile(published, 0.5), Percentile(published, 0.95));
  std::printf("latency of one change to a client: median %.2f ms, p95 %.2f ms, max %.2f ms\n",
              Percentile(latencies, 0.5), Percentile(latencies, 0.95), Percentile(latencies, 1.0));
  std::printf("until the last of %d clients has it: median %.2f ms, p95 %.2f ms\n", clientCount,
              Percentile(lastClient, 0.5), Percentile(lastClient, 0.95));

  const double cpuBefore = ThreadCpuSeconds();
  const auto wallBefore = Clock::now();
  Idle(idleSeconds * 1000);
  const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
  std::printf("publisher thread CPU with %d idle clients: %.3f %% of one core over %.0f s\n",
              server.ClientCount(), 100.0 * (ThreadCpuSeconds() - cpuBefore) / wall, wall);
  return 0;
}

// 25 columns of 20 seats like the demo hall's (ring, turned square, as-Yes vote objects).
murmex::VrsSeatMap MakeHall(int seatCount) {
  using namespace murmex;
  VrsSeatMap row;
  BuildVrsDemoHall(row, 1, false);
  const GEVrsSeat& model = *row.begin()->second;
  VrsSeatMap seats;
  for (int n = 0; n < seatCount; ++n) {
    auto seat = std::make_unique<GEVrsSeat>(false);
    for (int i = 0; i < kVrsObjectCount; ++i) {
      const VrsObject& object = model.Object(i);
      seat->SetShape(i, object.shape);
      seat->SetXSize(i, object.xSize);
      seat->SetYSize(i, object.ySize);
      seat->SetXPos(i, object.xPos - model.Object(0).xPos + 60 + (n % 25) * 70);
      seat->SetYPos(i, object.yPos - model.Object(0).yPos + 30 + (n / 25) * 40);
      seat->SetAngle(i, object.angle);
      seat->SetONColor(i, object.onColor);
      seat->SetOFFColor(i, object.offColor);
      seat->SetONOutlineThickness(i, object.onOutlineThickness);
      seat->SetOFFOutlineThickness(i, object.offOutlineThickness);
    }
    seat->Active = true;
    seats.emplace(static_cast<quint32>(n + 1), std::move(seat));
  }
  return seats;
}

int MeasureSeatingPicture(int seatCount, int rounds) {
  using namespace murmex;
  const QSize box(1918, 861);  // the seating page of a 1920 x 1080 display
  VrsSeatMap seats = MakeHall(seatCount);
  VrsBackground background;
  background.color = 0x3D332B;
  background.picture = VrsDemoHallPicture(QSize(1800, 840));
  int round = 0;
  std::vector<double> draw;
  SeatingPicture picture;
  picture.SetSource([&] {
    // Every round a new vote on every seat, one bad reading in 97 blinking.
    ++round;
    for (auto& [number, seat] : seats)
      ApplyVrsVoteState(*seat, static_cast<int>((number + round) % 4), number % 97 == 0, true);
    const auto start = Clock::now();
    QImage frame(box, QImage::Format_RGB32);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawVrsView(painter, box, background, seats, (round & 1) != 0);
    painter.end();
    draw.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    return frame;
  });
  std::vector<double> update;
  std::vector<double> encode;
  std::vector<double> both;
  for (int i = 0; i < rounds; ++i) {
    picture.MarkChanged();
    const auto start = Clock::now();
    if (!picture.Update()) {
      std::fprintf(stderr, "the seating picture did not change\n");
      return 1;
    }
    const auto taken = Clock::now();
    picture.WaitForEncoding();  // on the worker thread; the console goes on meanwhile
    const auto encoded = Clock::now();
    update.push_back(std::chrono::duration<double, std::milli>(taken - start).count());
    encode.push_back(std::chrono::duration<double, std::milli>(encoded - taken).count());
    both.push_back(std::chrono::duration<double, std::milli>(encoded - start).count());
  }
  std::printf(
      "seating picture %d x %d, %d seats, PNG %d bytes, over %d changes (medians): draw "
      "%.1f ms, on the user-interface thread (draw + compare + hand-off) %.1f ms, PNG encoding "
      "off that thread %.1f ms; until the PNG is ready median %.1f ms, p95 %.1f ms\n",
      box.width(), box.height(), seatCount, static_cast<int>(picture.Png().size()), rounds,
      Percentile(draw, 0.5), Percentile(update, 0.5), Percentile(encode, 0.5),
      Percentile(both, 0.5), Percentile(both, 0.95));
  return 0;
}

int RunAgainstConsole(const QString& hostPort, qint64 pid, int clientCount, int idleSeconds) {
  auto measure = [&](const char* what) {
    const double before = ProcessCpuSeconds(pid);
    const auto wallBefore = Clock::now();
    Idle(idleSeconds * 1000);
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count();
    std::printf("console CPU %s: %.2f %% of one core over %.0f s\n", what,
                100.0 * (ProcessCpuSeconds(pid) - before) / wall, wall);
  };
  measure("without clients");
  Pool pool;
  if (!pool.Open(QUrl(QStringLiteral("ws://%1/ws").arg(hostPort)), clientCount)) {
    std::fprintf(stderr, "clients did not connect\n");
    return 1;
  }
  measure(qPrintable(QStringLiteral("with %1 idle clients").arg(clientCount)));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.value(1) == QLatin1String("--console"))
    return RunAgainstConsole(args.value(2), args.value(3).toLongLong(),
                             args.value(4, "100").toInt(), args.value(5, "10").toInt());
  const int clients = args.value(1, "100").toInt();
  const int changes = args.value(2, "200").toInt();
  const int idle = args.value(3, "10").toInt();
  // The speaker page's state, then a hall of 500 voters with their results.
  for (int voters : {0, 500}) {
    if (const int failed = RunInProcess(clients, changes, idle, voters); failed != 0)
      return failed;
  }
  return MeasureSeatingPicture(500, 30);
}

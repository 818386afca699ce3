// The event and state API under load, beside the hall display: 100 API clients and 100 browsers
// of our own on a thread of their own, while a 500-voter vote runs. Measures how long each event
// takes from the controller's report (the call into the console) until every API client has
// it, and the longest stretch the user-interface thread spends on one event of the web server
// (each event the thread handles is timed). Then a camera: how long from the microphone report
// until the simulated camera, on its own thread, receives the recall over UDP.
//
//   api_bench [api clients] [display clients] [voters]
#include "cameras/camera_follower.h"
#include "cameras/simulated_camera.h"
#include "link/list_mirror.h"
#include "rules/display/display_state.h"
#include "web/display_snapshot.h"
#include "web/web_display_server.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWebSocket>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Steady-clock nanoseconds, comparable across threads, used to stamp the controller event, each
// client arrival and each camera command.
std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// CPU time consumed by the calling thread alone, in milliseconds, so time the thread spent waiting
// or preempted is left out.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times every event the user-interface thread handles, so the longest stretch it is busy
// shows, whatever part of the server it comes from.
class TimedApplication : public QCoreApplication {
 public:
  using QCoreApplication::QCoreApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    // Events delivered on the client and camera threads pass straight through untimed; only the
    // application's own thread is measured.
    if (QThread::currentThread() != thread())
      return QCoreApplication::notify(receiver, event);
    const auto start = Clock::now();
    const double cpuStart = ThreadCpuMs();
    const bool done = QCoreApplication::notify(receiver, event);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Events are always delivered, but recorded only while measuring is set; the longest one keeps
    // its receiver's class name and numeric event type for the report.
    if (measuring) {
      stretches.push_back(ms);
      cpuStretches.push_back(ThreadCpuMs() - cpuStart);
      if (ms > longest) {
        longest = ms;
        longestWhat = QStringLiteral("%1 event %2")
                          .arg(QString::fromLatin1(receiver->metaObject()->className()))
                          .arg(static_cast<int>(event->type()));
      }
    }
    return done;
  }
  bool measuring = false;
  std::vector<double> stretches;     // wall clock, with the times the thread was not running
  std::vector<double> cpuStretches;  // the thread's own CPU time
  double longest = 0;
  QString longestWhat;
};

// Runs a nested event loop until done() holds or timeoutMs passes, polling it every millisecond
// from a timer; done() is checked first so a condition already met returns without entering the
// loop, and the final check makes a timeout return false.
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

// Lets the thread keep handling events for ms milliseconds instead of blocking, so queued server
// work goes on running.
void Idle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// Takes the value at index floor(p × (n − 1)) of a sorted copy, without interpolation: with 500
// values p = 0.95 gives index 474, and p = 1.0 gives the maximum; an empty list yields 0.
double Percentile(std::vector<double> values, double p) {
  if (values.empty())
    return 0;
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(p * static_cast<double>(values.size() - 1))];
}

// The clients, on their own thread as other programs would be. API clients stamp each event by
// its sequence number; browsers only count what they get.
class ClientPool : public QObject {
 public:
  // Each socket is a child of the pool, so it is created on the pool's thread and deleted with the
  // pool; arrivals are stamped the moment the text comes in, before taking the lock.
  void OpenApi(const QUrl& url, int count) {
    for (int i = 0; i < count; ++i) {
      auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
      connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString& text) {
        const std::int64_t now = NowNs();
        // "seq":N at the top level (after "data" in key order): the last "seq" of the event.
        const qsizetype key = text.lastIndexOf(QLatin1String("\"seq\":"));
        // The sequence number runs from just after the key up to the next comma; the 6 skips the
        // key's six characters.
        const qsizetype end = text.indexOf(QLatin1Char(','), key);
        const qint64 seq = QStringView(text).mid(key + 6, end - key - 6).toLongLong();
        // The main thread reads and empties the arrivals while this thread appends, hence the
        // lock.
        const std::lock_guard lock(mutex_);
        arrivals_.push_back({seq, now});
      });
      connect(socket, &QWebSocket::connected, this, [this] { ++connected_; });
      socket->open(url);
    }
  }
  void OpenDisplay(const QUrl& url, int count) {
    for (int i = 0; i < count; ++i) {
      auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
      connect(socket, &QWebSocket::binaryMessageReceived, this,
              [this](const QByteArray&) { ++displayMessages_; });
      connect(socket, &QWebSocket::connected, this, [this] { ++connected_; });
      socket->open(url);
    }
  }
  int Connected() const { return connected_.load(); }
  long DisplayMessages() const { return displayMessages_.load(); }
  // Hands back everything gathered so far and leaves the list empty, so the next call sees only
  // newer arrivals.
  std::vector<std::pair<qint64, std::int64_t>> TakeArrivals() {
    const std::lock_guard lock(mutex_);
    return std::exchange(arrivals_, {});
  }
  // Counts arrivals of one sequence number; with one entry per client per event, it equals the API
  // client count once every client has the event.
  std::size_t ArrivalsOf(qint64 seq) {
    const std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(arrivals_.begin(), arrivals_.end(),
                      [seq](const auto& arrival) { return arrival.first == seq; }));
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<qint64, std::int64_t>> arrivals_;
  std::atomic<int> connected_{0};
  std::atomic<long> displayMessages_{0};
};

// The pool object is made on the creating thread and then moved, so its sockets must be opened
// through a call queued onto the pool thread; the destructor quits the thread and waits for it.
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
};

// The simulated camera on its own thread, stamping each command as it arrives.
struct CameraThread {
  QThread thread;
  murmex::SimulatedCamera* camera = new murmex::SimulatedCamera;
  std::mutex mutex;
  std::vector<std::int64_t> received;
  CameraThread() {
    camera->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, camera, &QObject::deleteLater);
    // A direct connection runs the stamp on the camera's thread as the command is emitted, not
    // later through an event queue; the mutex guards the list against the main thread's reads.
    QObject::connect(
        camera, &murmex::SimulatedCamera::commandReceived, camera,
        [this](const murmex::ViscaCommand&, std::uint32_t) {
          const std::lock_guard lock(mutex);
          received.push_back(NowNs());
        },
        Qt::DirectConnection);
    thread.start();
  }
  ~CameraThread() {
    thread.quit();
    thread.wait();
  }
  std::size_t Count() {
    const std::lock_guard lock(mutex);
    return received.size();
  }
};

int Run(TimedApplication& app, int apiClients, int displayClients, int voters) {
  using namespace murmex;
  // One display row per voter, each with a distinct name, mirrored into the vote list the display
  // state reads its rows from.
  std::vector<showdelegateintable> rows;
  for (int i = 0; i < voters; ++i)
    rows.push_back(
        showdelegateintable::Make("Делегат " + std::to_string(i + 1), "Организация", "Член"));
  ListMirror votes;
  votes.FillBoth(rows);
  DisplayState state;
  state.SetRowSource(DisplayList::Vote, &votes);
  state.SetListCount(DisplayList::Vote, voters);

  WebDisplayServer server(state);
  WebDisplaySettings settings;
  // Port 0 lets the system choose a free port, read back with server.Port() for the client URLs.
  settings.port = 0;
  ApiSettings api;
  api.enabled = true;
  api.clients = {{QStringLiteral("bench"), QStringLiteral("bench-key")}};
  QString error;
  if (!server.Start(settings, &error, api)) {
    std::fprintf(stderr, "cannot listen: %s\n", qPrintable(error));
    return 1;
  }
  Pool pool;
  const QString base = QStringLiteral("ws://127.0.0.1:%1").arg(server.Port());
  // Runs on the pool's thread, so the sockets are created and opened there rather than on the
  // user-interface thread.
  QMetaObject::invokeMethod(pool.clients, [&] {
    pool.clients->OpenApi(QUrl(base + QStringLiteral("/api/v1/events?key=bench-key")), apiClients);
    pool.clients->OpenDisplay(QUrl(base + QStringLiteral("/ws")), displayClients);
  });
  // Both sides are awaited: every socket reports connected, and the server has registered each API
  // client, before any event is sent.
  if (!Pump([&] { return pool.clients->Connected() == apiClients + displayClients; }, 60000) ||
      !Pump([&] { return server.ApiClientCount() == apiClients; }, 10000)) {
    std::fprintf(stderr, "clients did not connect\n");
    return 1;
  }
  // Whatever arrives in the first half second after connecting is discarded so it cannot be
  // counted as a reply to the first timed event.
  Idle(500);
  pool.clients->TakeArrivals();

  CameraThread camera;
  quint16 cameraPort = 0;
  // Blocks until the listen on the camera's thread is done, so cameraPort is set before it is read
  // here; it stays 0 if listening fails.
  QMetaObject::invokeMethod(
      camera.camera,
      [&] {
        if (camera.camera->Listen(QHostAddress(QHostAddress::LocalHost), 0))
          cameraPort = camera.camera->Port();
      },
      Qt::BlockingQueuedConnection);
  CameraSetup setup;
  setup.enabled = true;
  setup.holdTime = std::chrono::milliseconds(0);
  setup.overview[1] = 0;
  setup.cameras[1] = {CameraEndpoint::Kind::ViscaIp, QStringLiteral("127.0.0.1"), cameraPort, {}};
  // Every seat gets camera 1 and the value seat % 100, so seats 100 and 200 share 0.
  for (int seat = 1; seat <= voters; ++seat)
    setup.seats[seat] = {1, seat % 100};
  CameraFollower follower(setup, {});
  // The camera must receive exactly one command after the follower starts before the run goes on;
  // a zero port means the listen failed.
  if (cameraPort == 0 || !follower.Start() || !Pump([&] { return camera.Count() == 1; }, 5000)) {
    std::fprintf(stderr, "the simulated camera does not receive\n");
    return 1;
  }

  std::vector<double> eventLatency;  // each API event until every API client has it
  std::vector<double> callMs;        // the controller event's call on the UI thread
  std::vector<double> cameraLatency;
  // Reads the next sequence number before the report and the last one after it, then waits until
  // every API client holds each event in between: if the report yields events 41 and 42, both must
  // reach all clients; all arrivals are then timed from the report's start.
  const auto timedEvent = [&](const auto& report) {
    const qint64 seq = server.Api().Sequence() + 1;
    const std::int64_t start = NowNs();
    report();
    callMs.push_back(static_cast<double>(NowNs() - start) / 1e6);
    const qint64 last = server.Api().Sequence();
    for (qint64 s = seq; s <= last; ++s) {
      if (!Pump([&] { return pool.clients->ArrivalsOf(s) == static_cast<std::size_t>(apiClients); },
                10000)) {
        std::fprintf(stderr, "event %lld did not reach every API client\n",
                     static_cast<long long>(s));
        return false;
      }
    }
    for (const auto& [s, at] : pool.clients->TakeArrivals())
      eventLatency.push_back(static_cast<double>(at - start) / 1e6);
    return true;
  };

  // Measuring covers only the speaker changes and the vote, not the connection and camera setup.
  app.measuring = true;
  // Speakers come and go: microphone.on / off with the camera following, 50 times.
  for (int i = 0; i < 50; ++i) {
    // Spreads the speakers over the seats: with 500 voters, i = 2 gives seat 75.
    const int seat = 1 + (i * 37) % voters;
    const std::size_t before = camera.Count();
    const std::int64_t reported = NowNs();
    if (!timedEvent([&] {
          follower.ChannelChanged(1, static_cast<std::uint32_t>(100 + seat), seat, false);
          server.Api().ChannelChanged(ApiChannel::Of(1, static_cast<std::uint32_t>(100 + seat),
                                                     seat, seat,
                                                     QStringLiteral("Делегат %1").arg(seat)));
          state.SetCurrentSpeakers(QStringLiteral("Делегат %1").arg(seat));
        }))
      return 1;
    if (!Pump([&] { return camera.Count() > before; }, 5000)) {
      std::fprintf(stderr, "the camera got no recall\n");
      return 1;
    }
    {
      const std::lock_guard lock(camera.mutex);
      cameraLatency.push_back(static_cast<double>(camera.received.back() - reported) / 1e6);
    }
    Idle(20);
  }
  // The vote: started, one vote at a time with the display's vote list and figures, finished.
  ApiVoteFigures figures;
  figures.matter = QStringLiteral("Бюджет");
  figures.voters = voters;
  if (!timedEvent([&] {
        server.Api().VoteStarted(figures);
        state.SetVoteMatter(figures.matter);
      }))
    return 1;
  for (int voter = 0; voter < voters; ++voter) {
    if (!timedEvent([&] {
          ++figures.voted;
          // Every third voter, starting from voter 0, votes against: with 500 voters, 167 against
          // and 333 for.
          ++(voter % 3 == 0 ? figures.no : figures.yes);
          votes.WriteVoteText(voter, voter % 3 == 0 ? "Против" : "За");
          server.Api().VoteProgress(figures);
          state.SetVoteFigures({static_cast<float>(figures.yes), static_cast<float>(figures.no),
                                0.0f, static_cast<float>(voters), 0, true});
        }))
      return 1;
    Idle(5);
  }
  if (!timedEvent([&] {
        figures.decision = QStringLiteral("Принято");
        server.Api().VoteFinished(figures);
      }))
    return 1;
  // A final pause lets the server finish the last event's work while it is still timed.
  Idle(300);
  app.measuring = false;
  std::vector<double> snapshotMs;
  // The snapshot is timed by itself, after measuring stops, so these calls do not enter the
  // thread's stretches.
  for (int i = 0; i < 50; ++i) {
    const auto start = Clock::now();
    const QByteArray snapshot = DisplaySnapshotJson(state);
    snapshotMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }

  std::printf(
      "%d API clients, %d display clients, %d voters; %zu controller events, %ld display "
      "messages\n",
      apiClients, displayClients, voters, callMs.size(), pool.clients->DisplayMessages());
  std::printf(
      "API event after the controller event, at each client: median %.2f ms, p95 %.2f "
      "ms, max %.2f ms\n",
      Percentile(eventLatency, 0.5), Percentile(eventLatency, 0.95), Percentile(eventLatency, 1.0));
  std::printf("the controller event's call (API, display, camera): median %.3f ms, max %.3f ms\n",
              Percentile(callMs, 0.5), Percentile(callMs, 1.0));
  // Counts handled events that kept the thread busy for more than 5 ms of wall-clock time.
  const auto over =
      std::count_if(app.stretches.begin(), app.stretches.end(), [](double ms) { return ms > 5.0; });
  std::printf(
      "user-interface thread, each event handled: %zu events, p99 %.3f ms, p99.9 %.3f "
      "ms, max %.3f ms (%s), %ld over 5 ms\n",
      app.stretches.size(), Percentile(app.stretches, 0.99), Percentile(app.stretches, 0.999),
      Percentile(app.stretches, 1.0), qPrintable(app.longestWhat), static_cast<long>(over));
  std::printf(
      "  the same in the thread's own CPU time: p99.9 %.3f ms, max %.3f ms, %ld over 5 ms\n",
      Percentile(app.cpuStretches, 0.999), Percentile(app.cpuStretches, 1.0),
      static_cast<long>(std::count_if(app.cpuStretches.begin(), app.cpuStretches.end(),
                                      [](double ms) { return ms > 5.0; })));
  std::printf("the display's state as JSON (%d rows): median %.3f ms\n", voters,
              Percentile(snapshotMs, 0.5));
  std::printf("camera recall after the microphone report: median %.2f ms, max %.2f ms\n",
              Percentile(cameraLatency, 0.5), Percentile(cameraLatency, 1.0));
  return 0;
}

}  // namespace

// Arguments are API clients, display clients and voters, defaulting to 100, 100 and 500.
int main(int argc, char* argv[]) {
  TimedApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  return Run(app, args.value(1, "100").toInt(), args.value(2, "100").toInt(),
             args.value(3, "500").toInt());
}

// The console's real transport and controller against the simulator program on a pseudo-terminal:
// the same connect and poll behaviour as against the scripted peer, over a paced line.
#include "link/conference_controller.h"
#include "link/sercomm.h"
#include "link/vcl_synch_thread.h"
#include "settings/settings_store.h"
#include "wait_until.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace murmex {
namespace {

// Relies on the default handlers of ControllerEvents; these tests check the trace and the
// controller's state instead of events.
class NoEvents : public ControllerEvents {};

// murmex-cusim started with the given options; the console opens the device it prints.
class SimulatorProgram {
 public:
  // Appends the trace-file option inside its own temporary directory, starts the program and reads
  // its first output line as the device path. If the program does not start, or prints nothing
  // within five seconds of each wait, device_ stays empty, and Open and the tests assert against
  // that.
  explicit SimulatorProgram(QStringList options) {
    options << QStringLiteral("--trace-file") << dir_.filePath(QStringLiteral("trace.txt"));
    process_.start(QStringLiteral(MURMEX_CUSIM_PROGRAM), options);
    if (process_.waitForStarted(5000) && process_.waitForReadyRead(5000))
      device_ = QString::fromUtf8(process_.readLine()).trimmed();
  }
  // process_ is destroyed before dir_, so the trace directory is removed only after the program
  // has been asked to stop.
  ~SimulatorProgram() {
    process_.terminate();
    process_.waitForFinished(5000);
  }
  const QString& device() const { return device_; }
  // A script line on the program's standard input (started with --stdin).
  void Post(const char* line) {
    // Each line gets a newline and is written out with a wait of up to five seconds, so the script
    // line has left the test before it goes on.
    process_.write(line);
    process_.write("\n");
    process_.waitForBytesWritten(5000);
  }
  // The file is read afresh on each call and gives an empty string until it exists, so waits that
  // count in it just keep polling.
  QString Trace() const {
    QFile file(dir_.filePath(QStringLiteral("trace.txt")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

 private:
  QTemporaryDir dir_;
  QProcess process_;
  QString device_;
};

class CusimEndToEndTest : public ::testing::Test {
 protected:
  // Uses the same start-up order as the fixture on the fake port, but on the path the simulator
  // printed; the test fails at once if no path was printed.
  void Open(const SimulatorProgram& simulator) {
    ASSERT_FALSE(simulator.device().isEmpty());
    ASSERT_TRUE(link.OpenSerialPort(simulator.device()));
    link.Resume();
    link.RequestOpen();
    queue.Resume();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i)
      controller.Tick();
  }

  QTemporaryDir dir;
  // Initialised after dir in declaration order, so the settings file lies in that temporary
  // directory.
  std::unique_ptr<SettingsStore> settings = SettingsStore::OpenFile(dir.filePath("settings.ini"));
  Sercomm link;
  VCLSynchThread queue;
  NoEvents events;
  ConferenceController controller{link, queue, events};
};

TEST_F(CusimEndToEndTest, ConnectsPollsTheChannelsAndGivesControlBack) {
  QTemporaryDir scriptDir;
  const QString script = scriptDir.filePath(QStringLiteral("hall.txt"));
  {
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("mic 102 on\n");
  }
  // Units 101 to 105 with firmware 2.06, which is at least two, satisfy the connect; the script
  // turns on the microphone of unit 102.
  SimulatorProgram simulator({QStringLiteral("--units"), QStringLiteral("101-105"),
                              QStringLiteral("--firmware"), QStringLiteral("2.06/1.30"),
                              QStringLiteral("--script"), script});
  Open(simulator);

  ASSERT_EQ(controller.ConnectCentralUnit(*settings, true), ConferenceController::kConnected);
  controller.Start();
  controller.Resume();
  // Tick is called from the test, and the channel state is then waited for because it arrives
  // after the Tick calls return.
  Ticks(3);
  ASSERT_TRUE(testing::WaitUntil([&] { return controller.IsChannelBusy(1); }));
  EXPECT_FALSE(controller.IsChannelBusy(2));
  Ticks(5);
  // Waits for at least four trace entries holding 27, the type of the polls sent during the ticks.
  ASSERT_TRUE(testing::WaitUntil([&] { return simulator.Trace().count(" 27 ") >= 4; }));
  EXPECT_EQ(link.TakeError(), Sercomm::kNoError);

  controller.Pause();
  // After Pause, DisconnectCentralUnit(false) must leave in the trace a 4D message and no 33
  // message. It must also leave a line marked "<-" with address 0 and type 28 that ends in byte
  // 00.
  controller.DisconnectCentralUnit(false);
  const QString trace = simulator.Trace();
  EXPECT_TRUE(trace.contains(QLatin1String(" 4D "))) << trace.toStdString();
  EXPECT_FALSE(trace.contains(QLatin1String(" 33 "))) << trace.toStdString();
  EXPECT_TRUE(trace.contains(QRegularExpression(QStringLiteral("<- +0  28 [^\\n]*00\\n"))))
      << trace.toStdString();
}

TEST_F(CusimEndToEndTest, RefusesFirmwareBelowTwo) {
  SimulatorProgram simulator({QStringLiteral("--firmware"), QStringLiteral("1.99/1.30")});
  Open(simulator);
  // 1.99 is below two, so the connect returns kFirmwareTooOld.
  EXPECT_EQ(controller.ConnectCentralUnit(*settings, true), ConferenceController::kFirmwareTooOld);
}

TEST_F(CusimEndToEndTest, ASilentCentralUnitGivesErrorSixOnEveryPollWhileTheControllerRuns) {
  SimulatorProgram simulator({QStringLiteral("--silent")});
  Open(simulator);
  controller.SetReplyTimeout(200);
  // The program never answers, so the connect ends in kNoContact after the 200 ms reply time-out.
  EXPECT_EQ(controller.ConnectCentralUnit(*settings, true), ConferenceController::kNoContact);
  // Discards the error left by the failed connect, so each later TakeError reflects only the
  // polls.
  link.TakeError();
  controller.Start();
  controller.Resume();
  // The first pass ticks three times and the second five; each pass must yield kMessageTypeError
  // while the controller keeps running.
  for (int poll = 1; poll <= 2; ++poll) {
    Ticks(poll == 1 ? 3 : 5);
    EXPECT_TRUE(testing::WaitUntil([&] { return link.TakeError() == Sercomm::kMessageTypeError; }))
        << "poll " << poll;
    EXPECT_TRUE(controller.IsRunning());
  }
}

TEST_F(CusimEndToEndTest, ADevicePulledOutAndPluggedInAgainAtTheSamePathIsOpenedAgain) {
  QTemporaryDir linkDir;
  const QString path = linkDir.filePath(QStringLiteral("central-unit"));
  SimulatorProgram simulator({QStringLiteral("--units"), QStringLiteral("101-105"),
                              QStringLiteral("--link"), path, QStringLiteral("--stdin")});
  ASSERT_FALSE(simulator.device().isEmpty());
  ASSERT_TRUE(link.OpenSerialPort(path));
  // A 200 ms reopen interval makes the transport retry the path often while the device is gone.
  link.SetReopenInterval(std::chrono::milliseconds(200));
  link.Resume();
  link.RequestOpen();
  queue.Resume();
  controller.SetReplyTimeout(300);
  ASSERT_EQ(controller.ConnectCentralUnit(*settings, true), ConferenceController::kConnected);
  controller.Start();
  controller.Resume();
  // The controller tick, played by the test thread while it waits.
  const auto ticking = [&](auto pred) {
    // Each check calls Tick once, and the wait gives up after 15 seconds.
    return testing::WaitUntil(
        [&] {
          controller.Tick();
          return pred();
        },
        std::chrono::seconds(15));
  };

  // After the unplug, the link must report the device lost and the polls must fail, then the
  // device must be found again while the link itself stays open.
  simulator.Post("unplug 1");
  ASSERT_TRUE(ticking([&] { return link.IsDeviceLost(); }));
  EXPECT_TRUE(ticking([&] { return link.TakeError() == Sercomm::kMessageTypeError; }));
  ASSERT_TRUE(ticking([&] { return !link.IsDeviceLost(); }));
  EXPECT_TRUE(link.IsLinkOpen());

  simulator.Post("mic 102 on");
  EXPECT_TRUE(ticking([&] { return controller.IsChannelBusy(1); }));
  // Clears errors from the time of the loss; the polls counted next are the baseline for three
  // more error-free ones.
  link.TakeError();
  const int polls = static_cast<int>(simulator.Trace().count(QStringLiteral(" 27 status ")));
  EXPECT_TRUE(
      ticking([&] { return simulator.Trace().count(QStringLiteral(" 27 status ")) >= polls + 3; }));
  EXPECT_EQ(link.TakeError(), Sercomm::kNoError);
  EXPECT_TRUE(simulator.Trace().contains(QLatin1String("device plugged in again")));
}

}  // namespace
}  // namespace murmex

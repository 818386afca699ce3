/*
 * Exercises ViscaIpTransport over UDP against a SimulatedCamera on a local port, and the camsim
 * program as a separate process. The fixture logs each command the camera receives as a text line
 * with its sequence number. Tests send recalls and watch the transport's signals: commandDone,
 * commandRefused with the camera's error, cameraSilent once when replies stop, and cameraAnswering
 * when they resume. A newer command to a camera replaces the one waiting, and only the newest is
 * retried.
 */
#include "cameras/simulated_camera.h"
#include "cameras/visca_ip_transport.h"
#include "common/languages.h"
#include "common/string_table.h"

#include "wait_until.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace murmex {
namespace {

using murmex::testing::WaitUntil;
using std::chrono::milliseconds;

struct Received {
  QString line;
  std::uint32_t sequence;
};

class ViscaOverUdp : public ::testing::Test {
 protected:
  void SetUp() override {
    // The camera has to listen first so that its chosen port is known when it is registered as
    // camera 2.
    ASSERT_TRUE(camera_.Listen(QHostAddress(QHostAddress::LocalHost), 0));
    QObject::connect(&camera_, &SimulatedCamera::commandReceived,
                     [this](const ViscaCommand& command, std::uint32_t sequence) {
                       received_.push_back({SimulatedCameraLogLine(command, sequence), sequence});
                     });
    ASSERT_TRUE(transport_.Open());
    transport_.AddCamera(2, QStringLiteral("127.0.0.1"), camera_.Port());
  }

  SimulatedCamera camera_;
  ViscaIpTransport transport_{{milliseconds(100), milliseconds(150)}};
  std::vector<Received> received_;
};

TEST_F(ViscaOverUdp, ARecallReachesTheCameraAndIsCompleted) {
  QSignalSpy done(&transport_, &ViscaIpTransport::commandDone);
  QSignalSpy silent(&transport_, &ViscaIpTransport::cameraSilent);
  transport_.Send(2, ViscaRecallPreset(1, 7));
  ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
  transport_.Send(2, ViscaRecallPreset(1, 8));
  ASSERT_TRUE(WaitUntil([&] { return done.count() == 2; }));
  ASSERT_EQ(received_.size(), 2u);
  // Sequence numbers start at 0 and rise by one for each command sent to this camera.
  EXPECT_EQ(received_[0].line, "recall-preset 7 camera 1 sequence 0");
  EXPECT_EQ(received_[1].line, "recall-preset 8 camera 1 sequence 1");
  EXPECT_EQ(done.at(0).at(0).toInt(), 2);
  EXPECT_EQ(silent.count(), 0);
}

TEST_F(ViscaOverUdp, ASilentCameraIsReportedOnceAndRetriedUntilItAnswers) {
  QSignalSpy done(&transport_, &ViscaIpTransport::commandDone);
  QSignalSpy silent(&transport_, &ViscaIpTransport::cameraSilent);
  QSignalSpy answering(&transport_, &ViscaIpTransport::cameraAnswering);
  camera_.SetSilent(true);
  transport_.Send(2, ViscaRecallPreset(1, 3));
  transport_.Send(2, ViscaRecallPreset(1, 7));  // replaces the first
  // Send never waits for the camera: both went out before any event was processed.
  EXPECT_EQ(silent.count(), 0);
  // Five receptions from a silent camera mean the sends were retried. From the second line on,
  // each must be the newer recall, so the replaced one goes out at most once.
  ASSERT_TRUE(WaitUntil([&] { return received_.size() >= 5; }));
  EXPECT_EQ(silent.count(), 1);
  for (std::size_t i = 1; i < received_.size(); ++i)
    EXPECT_TRUE(received_[i].line.startsWith("recall-preset 7")) << received_[i].line.toStdString();
  camera_.SetSilent(false);
  // When the camera answers again, one completion arrives together with one cameraAnswering and no
  // second cameraSilent.
  ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
  EXPECT_EQ(answering.count(), 1);
  EXPECT_EQ(silent.count(), 1);
  EXPECT_EQ(answering.at(0).at(0).toInt(), 2);
}

TEST_F(ViscaOverUdp, ARefusedCommandIsReportedAndNotRetried) {
  QSignalSpy refused(&transport_, &ViscaIpTransport::commandRefused);
  QSignalSpy silent(&transport_, &ViscaIpTransport::cameraSilent);
  // A command to camera address 0 reads as no command at all: the camera answers a syntax error.
  transport_.Send(2, QByteArray::fromHex("8001043f0207ff"));
  ASSERT_TRUE(WaitUntil([&] { return refused.count() == 1; }));
  EXPECT_EQ(refused.at(0).at(1).toInt(), static_cast<int>(ViscaError::Syntax));
  // This wait is expected to time out: a refused command is final, so neither a retry nor a
  // silence report follows within 400 ms.
  EXPECT_FALSE(WaitUntil([&] { return silent.count() > 0; }, milliseconds(400)));
}

TEST(CamsimProgram, LogsTheRecallItReceives) {
  QProcess sim;
  // With port 0 the program picks its own port and prints it as the last word of its first line,
  // which the test parses.
  sim.start(QStringLiteral(MURMEX_CAMSIM_PROGRAM), {QStringLiteral("--port"), QStringLiteral("0")});
  ASSERT_TRUE(sim.waitForStarted(5000));
  ASSERT_TRUE(sim.waitForReadyRead(5000));
  const QString first = QString::fromUtf8(sim.readLine()).trimmed();
  ASSERT_TRUE(first.startsWith("listening on 127.0.0.1 port ")) << first.toStdString();
  const quint16 port = first.section(' ', -1).toUShort();
  ASSERT_NE(port, 0);

  ViscaIpTransport transport({milliseconds(500), milliseconds(1000)});
  ASSERT_TRUE(transport.Open());
  transport.AddCamera(1, QStringLiteral("localhost"), port);
  QSignalSpy done(&transport, &ViscaIpTransport::commandDone);
  transport.Send(1, ViscaRecallPreset(1, 7));
  ASSERT_TRUE(WaitUntil([&] { return done.count() == 1; }));
  // canReadLine catches a line that has already arrived; otherwise each poll waits up to 10 ms for
  // more output.
  ASSERT_TRUE(WaitUntil([&] { return sim.canReadLine() || sim.waitForReadyRead(10); }));
  EXPECT_EQ(QString::fromUtf8(sim.readLine()).trimmed(), "recall-preset 7 camera 1 sequence 0");
  sim.kill();
  sim.waitForFinished(5000);
}

TEST(CamsimProgram, AnswersHelpAndVersionAndRefusesUnknownOptions) {
  struct Case {
    QStringList arguments;
    int exitCode;
    QString output;  // in standard output or standard error
  };
  // Help and version exit with 0, and any bad option or argument exits with 2. The out-of-range
  // port text is looked up through StrIn in the source language rather than written out, matching
  // the environment set below.
  const Case cases[] = {
      {{"--help"}, 0, "--silent"}, {{"--version"}, 0, "murmex-camsim"},
      {{"--colour"}, 2, "colour"}, {{"--port", "70000"}, 2, StrIn(QString(kSourceLanguage), 23543)},
      {{"extra"}, 2, "extra"},
  };
  // A profile without settings on a system whose language has no table: the program speaks
  // Russian.
  QTemporaryDir profile;
  ASSERT_TRUE(profile.isValid());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // With every LC_ variable and LANGUAGE removed, LANG set to C.UTF-8 and an empty temporary
  // profile, no setting or locale picks the program's language.
  for (const QString& variable : environment.keys()) {
    if (variable.startsWith(QLatin1String("LC_")) || variable == QLatin1String("LANGUAGE"))
      environment.remove(variable);
  }
  environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
  environment.insert(QStringLiteral("MURMEX_PROFILE"), profile.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    QProcess sim;
    sim.setProcessEnvironment(environment);
    sim.start(QStringLiteral(MURMEX_CAMSIM_PROGRAM), c.arguments);
    // Each run has to end by itself within five seconds with a normal exit, not a crash.
    ASSERT_TRUE(sim.waitForFinished(5000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), c.exitCode);
    const QString output =
        QString::fromUtf8(sim.readAllStandardOutput() + sim.readAllStandardError());
    // Standard output and standard error are joined because the text may appear in either.
    EXPECT_TRUE(output.contains(c.output)) << output.toStdString();
  }
}

}  // namespace
}  // namespace murmex

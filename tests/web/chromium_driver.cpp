/*
 * Launches a headless Chromium on a private temporary profile, reads the DevTools endpoint the
 * browser writes into that profile, and talks to it over one WebSocket. Every request goes through
 * Call, which stamps a rising id on it, sends it, then runs the Qt event loop until the socket's
 * message handler has stored the reply under that id in replies_. Start must succeed first: it
 * creates and attaches one page target and keeps its session id, which page-level calls add to
 * their messages. Navigate, Evaluate, WaitForTrue and Screenshot all rest on Call, and a failure
 * is left as text in error_.
 */
#include "chromium_driver.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QThread>

namespace murmex::testing {

namespace {

// Runs the event loop until done() or the time is up.
template <typename Done>
bool Pump(Done done, int timeoutMs) {
  // The condition is tested before the deadline, so one that is already true returns true even
  // when the time is zero.
  const QDeadlineTimer deadline(timeoutMs);
  while (!done()) {
    if (deadline.hasExpired())
      return false;
    // Runs events for at most 10 ms a round so socket and process signals keep arriving, and the 1
    // ms sleep keeps the loop from spinning when nothing is queued.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}

QString FindChromium() {
  // The first name found on PATH wins; an empty string means none was found, which Start reports.
  for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty())
      return path;
  }
  return {};
}

}  // namespace

ChromiumDriver::ChromiumDriver() {
  QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
    // Text that is not a JSON object gives an empty object, and messages without an id, such as
    // protocol events, are dropped; only replies are kept, keyed by the id Call waits on.
    const QJsonObject message = QJsonDocument::fromJson(text.toUtf8()).object();
    if (message.contains(QStringLiteral("id")))
      replies_[message.value(QStringLiteral("id")).toInt()] = message;
  });
}

ChromiumDriver::~ChromiumDriver() {
  // The socket is closed before the browser is stopped; a browser that ignores terminate for 3 s
  // is killed.
  socket_.close();
  if (browser_.state() != QProcess::NotRunning) {
    browser_.terminate();
    if (!browser_.waitForFinished(3000)) {
      browser_.kill();
      browser_.waitForFinished(3000);
    }
  }
}

bool ChromiumDriver::Start(int width, int height) {
  const QString program = FindChromium();
  if (program.isEmpty()) {
    error_ = QStringLiteral("no chromium (bash scripts/install-deps.sh --with-tests)");
    return false;
  }
  browser_.setProgram(program);
  // Port 0 lets the browser pick a free port, and the temporary user data folder gives each driver
  // its own profile, into which the browser writes the port file read below.
  browser_.setArguments({QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                         QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                         QStringLiteral("--disable-extensions"),
                         QStringLiteral("--disable-background-networking"),
                         QStringLiteral("--remote-debugging-port=0"),
                         QStringLiteral("--user-data-dir=") + profile_.path(),
                         QStringLiteral("--window-size=%1,%2").arg(width).arg(height),
                         QStringLiteral("about:blank")});
  // Its complaints about the missing desktop bus and sound server are of no interest here.
  browser_.setStandardOutputFile(QProcess::nullDevice());
  browser_.setStandardErrorFile(QProcess::nullDevice());
  browser_.start();
  if (!browser_.waitForStarted(10000)) {
    error_ = QStringLiteral("chromium did not start");
    return false;
  }
  // The browser writes its DevTools port and path once it listens.
  QFile portFile(profile_.filePath(QStringLiteral("DevToolsActivePort")));
  QStringList lines;
  // The file is missing until the browser listens and may be half written, so it is reread until
  // it holds at least two lines: the port, then the socket path.
  Pump(
      [&] {
        if (!portFile.open(QIODevice::ReadOnly))
          return false;
        lines = QString::fromUtf8(portFile.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        portFile.close();
        return lines.size() >= 2;
      },
      20000);
  // Pump's result is ignored above; this check covers both the timeout and a file with too few
  // lines.
  if (lines.size() < 2) {
    error_ = QStringLiteral("chromium gave no DevTools port");
    return false;
  }
  socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(lines[0], lines[1])));
  if (!Pump([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, 10000)) {
    error_ = QStringLiteral("no DevTools connection");
    return false;
  }
  // No session exists yet, so both target commands go to the browser itself; a failed creation
  // leaves the target empty, the attach then yields no session, and the check below reports it.
  const QJsonObject created = Call(QStringLiteral("Target.createTarget"),
                                   {{QStringLiteral("url"), QStringLiteral("about:blank")}}, false);
  const QString target = created.value(QStringLiteral("targetId")).toString();
  const QJsonObject attached =
      Call(QStringLiteral("Target.attachToTarget"),
           {{QStringLiteral("targetId"), target}, {QStringLiteral("flatten"), true}}, false);
  session_ = attached.value(QStringLiteral("sessionId")).toString();
  if (session_.isEmpty()) {
    error_ = QStringLiteral("no page session");
    return false;
  }
  // A scale factor of 1 makes screenshots width by height pixels; this page-level call's result is
  // not checked.
  Call(QStringLiteral("Emulation.setDeviceMetricsOverride"),
       {{QStringLiteral("width"), width},
        {QStringLiteral("height"), height},
        {QStringLiteral("deviceScaleFactor"), 1},
        {QStringLiteral("mobile"), false}});
  return true;
}

QJsonObject ChromiumDriver::Call(const QString& method, const QJsonObject& params, bool inPage) {
  // Ids start at 1 and only rise, so each reply in replies_ matches exactly one request.
  const int id = nextId_++;
  QJsonObject message{{QStringLiteral("id"), id},
                      {QStringLiteral("method"), method},
                      {QStringLiteral("params"), params}};
  if (inPage)
    message[QStringLiteral("sessionId")] = session_;
  socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
  if (!Pump([&] { return replies_.count(id) != 0; }, 15000)) {
    error_ = method + QStringLiteral(": no answer");
    return {};
  }
  const QJsonObject reply = replies_[id];
  replies_.erase(id);
  // An error is recorded but the result object, empty when the reply has none, is still returned;
  // error_ is never cleared on success, so Error() keeps the last failure.
  if (reply.contains(QStringLiteral("error")))
    error_ = method + QStringLiteral(": ") +
             QString::fromUtf8(QJsonDocument(reply.value(QStringLiteral("error")).toObject())
                                   .toJson(QJsonDocument::Compact));
  return reply.value(QStringLiteral("result")).toObject();
}

bool ChromiumDriver::Navigate(const QString& url) {
  // The old document carries a mark that the new one lacks.
  Evaluate(QStringLiteral("window.driverMark = true"));
  const QJsonObject result = Call(QStringLiteral("Page.navigate"), {{QStringLiteral("url"), url}});
  // A navigation that cannot load reports errorText inside a normal result rather than as a
  // protocol error.
  if (result.contains(QStringLiteral("errorText"))) {
    error_ = result.value(QStringLiteral("errorText")).toString();
    return false;
  }
  // Without the mark test, the old page's readyState of 'complete' would pass at once; the new
  // document only counts once it lacks the mark and has finished loading.
  return WaitForTrue(QStringLiteral("document.readyState === 'complete' && !window.driverMark"));
}

QJsonValue ChromiumDriver::Evaluate(const QString& expression) {
  const QJsonObject result =
      Call(QStringLiteral("Runtime.evaluate"), {{QStringLiteral("expression"), expression},
                                                {QStringLiteral("returnByValue"), true},
                                                {QStringLiteral("awaitPromise"), true}});
  // awaitPromise makes a promise report its settled value, and returnByValue returns that value as
  // JSON rather than as a remote object handle.
  return result.value(QStringLiteral("result")).toObject().value(QStringLiteral("value"));
}

bool ChromiumDriver::WaitForTrue(const QString& expression, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    // toBool is false for any non-boolean, so the expression must yield a real true; a count of 1
    // does not pass. Each Evaluate may itself wait up to 15 s, so the total can exceed timeoutMs.
    if (Evaluate(expression).toBool())
      return true;
    // A 20 ms pause that keeps the event loop running, so an in-process server can go on answering
    // the page.
    Pump([] { return false; }, 20);
  }
  return false;
}

bool ChromiumDriver::Screenshot(const QString& pngPath) {
  const QJsonObject shot = Call(QStringLiteral("Page.captureScreenshot"),
                                {{QStringLiteral("format"), QStringLiteral("png")}});
  const QByteArray png =
      QByteArray::fromBase64(shot.value(QStringLiteral("data")).toString().toLatin1());
  QFile file(pngPath);
  // The checks stop at the first failure: an empty decode, such as from a failed call, returns
  // false without creating the file, and a short write also gives false.
  return !png.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(png) == png.size();
}

}  // namespace murmex::testing

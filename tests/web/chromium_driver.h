#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QWebSocket>

#include <map>
#include <memory>

namespace murmex::testing {

// Headless Chromium driven over its DevTools protocol from this process: one page that can be
// sent to an address, asked for the value of a script expression and photographed. The calls
// wait for their answers while the event loop runs, so a console in the same process keeps
// serving the page meanwhile.
class ChromiumDriver {
 public:
  ChromiumDriver();
  ~ChromiumDriver();

  // Starts the browser with a viewport of width x height; false with the reason in Error().
  bool Start(int width = 1280, int height = 800);
  bool Navigate(const QString& url);
  // The value of a JavaScript expression in the page (undefined: a null value).
  QJsonValue Evaluate(const QString& expression);
  // Polls the expression until it is true or the time is up.
  bool WaitForTrue(const QString& expression, int timeoutMs = 5000);
  bool Screenshot(const QString& pngPath);
  QString Error() const { return error_; }

 private:
  QJsonObject Call(const QString& method, const QJsonObject& params = {}, bool inPage = true);

  QTemporaryDir profile_;
  QProcess browser_;
  QWebSocket socket_;
  QString session_;
  int nextId_ = 1;
  std::map<int, QJsonObject> replies_;
  QString error_;
};

}  // namespace murmex::testing

/*
 * Wires the web display server to the display window's greeting picture and seating drawing, then
 * starts or stops it from the settings; a failed start shows a warning and the console goes on
 * without it.
 */
#include "app/web_display_adapter.h"

#include "common/string_table.h"
#include "settings/api_settings.h"
#include "settings/web_display_settings.h"
#include "web/web_display_server.h"
#include "web/web_display_url.h"
#include "windows/config/user_prompts.h"
#include "windows/display/display_form.h"
#include "windows/display/seating_paint_box.h"

#include <QBuffer>
#include <QPixmap>

#include <cstdio>

namespace murmex {

WebDisplayAdapter::WebDisplayAdapter(const DisplayState& state, const TDisplayForm& window,
                                     SettingsStore& settings, UserPrompts& prompts)
    : settings_(settings), prompts_(prompts), server_(std::make_unique<WebDisplayServer>(state)) {
  // The greeting is encoded as PNG on each request; a null picture or a buffer that fails to open
  // gives an empty byte array. The window is captured by reference, so it must outlive the server.
  server_->SetGreetingSource([&window] {
    const QPixmap picture = window.Greeting();
    QByteArray png;
    QBuffer buffer(&png);
    if (!picture.isNull() && buffer.open(QIODevice::WriteOnly))
      picture.save(&buffer, "PNG");
    return png;
  });
  // The seating page is the one the display window draws, pixel for pixel.
  const SeatingPaintBox& seating = window.SeatingBox();
  server_->SetSeatingSource([&seating] { return seating.Picture(); });
  QObject::connect(&seating, &SeatingPaintBox::Changed, server_.get(),
                   &WebDisplayServer::SeatingChanged);
  // Construction already applies the current settings.
  Apply();
}

WebDisplayAdapter::~WebDisplayAdapter() = default;

void WebDisplayAdapter::Apply() {
  const WebDisplaySettings values = ReadWebDisplaySettings(settings_);
  if (!values.enabled) {
    server_->Stop();
    return;
  }
  QString error;
  if (!server_->Start(values, &error, ReadApiSettings(settings_))) {
    prompts_.ShowMessage(Str(20810).arg(values.address).arg(values.port).arg(error),
                         UserPrompts::kIconWarning, 0, UserPrompts::kButtonsOk);
    return;
  }
  // The one line a start from a terminal shows: where to point a browser.
  std::printf("%s\n", qPrintable(Str(20811).arg(WebDisplayUrl(values, server_->Port()))));
  // Flushed at once so the line shows even when stdout is piped and buffered.
  std::fflush(stdout);
}

}  // namespace murmex

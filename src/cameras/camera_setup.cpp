/*
 * Reads the camera follow setup from named text settings and writes it back. Reader wraps the
 * lookup and collects a problem, with the setting's name and text, for each value it rejects; a
 * rejected value is left out, the default is kept and reading goes on. Cameras are read before
 * overview and seat entries, because those are accepted only for cameras already read.
 * WriteCameraSetup writes every value, then removes camera, overview and seat entries the setup no
 * longer holds.
 */
#include "cameras/camera_setup.h"

#include "cameras/visca.h"
#include "settings/settings_store.h"

#include <QRegularExpression>
#include <QStringList>

namespace murmex {

namespace {

using Reason = CameraSetupProblem::Reason;

class Reader {
 public:
  explicit Reader(const CameraSettingLookup& lookup) : lookup_(lookup) {}

  // Nothing means the setting is absent, and absence is not reported as a problem.
  std::optional<QString> Text(const QString& name) { return lookup_(name); }

  // A whole number in [low, high]; reports and gives nothing otherwise.
  std::optional<int> Number(const QString& name, const QString& text, int low, int high) {
    bool ok = false;
    // Surrounding spaces are allowed; toInt fails on other extra characters, on empty text and on
    // values that do not fit an int.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
      Report(name, text, Reason::NotANumber);
      return std::nullopt;
    }
    if (value < low || value > high) {
      Report(name, text, Reason::OutOfRange);
      return std::nullopt;
    }
    return value;
  }

  std::optional<bool> Flag(const QString& name) {
    const auto text = Text(name);
    if (!text)
      return std::nullopt;
    const auto value = Number(name, *text, 0, 1);
    if (!value)
      return std::nullopt;
    // Only 0 and 1 are accepted; a 2 is reported as out of range.
    return *value == 1;
  }

  void Report(const QString& name, const QString& text, Reason reason) {
    problems_.push_back({name, text, reason});
  }

  std::vector<CameraSetupProblem> TakeProblems() { return std::move(problems_); }

 private:
  const CameraSettingLookup& lookup_;
  std::vector<CameraSetupProblem> problems_;
};

std::optional<CameraEndpoint> ParseEndpoint(Reader& reader, const QString& name,
                                            const QString& text) {
  // Words are split on spaces, so a host or device name containing a space cannot be given.
  const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (words.isEmpty()) {
    reader.Report(name, text, Reason::UnknownKind);
    return std::nullopt;
  }
  CameraEndpoint endpoint;
  if (words[0] == QLatin1String("visca-ip")) {
    bool ok = false;
    // Exactly three words are needed; with any other count ok stays false and the text is a bad
    // address, as is port 0. Example: "visca-ip cam1 52381" gives host cam1 and port 52381, while
    // "visca-ip cam1" is rejected.
    const uint port = words.size() == 3 ? words[2].toUInt(&ok) : 0;
    if (!ok || port < 1 || port > 65535) {
      reader.Report(name, text, Reason::BadAddress);
      return std::nullopt;
    }
    endpoint.kind = CameraEndpoint::Kind::ViscaIp;
    endpoint.host = words[1];
    endpoint.port = static_cast<quint16>(port);
    return endpoint;
  }
  if (words[0] == QLatin1String("visca-serial")) {
    if (words.size() != 2) {
      reader.Report(name, text, Reason::BadAddress);
      return std::nullopt;
    }
    endpoint.kind = CameraEndpoint::Kind::ViscaSerial;
    endpoint.device = words[1];
    return endpoint;
  }
  reader.Report(name, text, Reason::UnknownKind);
  return std::nullopt;
}

}  // namespace

CameraSetupReading ReadCameraSetup(const CameraSettingLookup& lookup) {
  Reader reader(lookup);
  CameraSetup setup;
  // A missing or rejected flag keeps the default from CameraSetup.
  if (const auto enabled = reader.Flag(QStringLiteral("CameraFollowEnabled")))
    setup.enabled = *enabled;
  if (const auto chairmanFirst = reader.Flag(QStringLiteral("CameraChairmanFirst")))
    setup.priority = *chairmanFirst ? CameraPriority::ChairmanFirst : CameraPriority::NewestSpeaker;
  const QString holdName = QStringLiteral("CameraHoldTime");
  if (const auto text = reader.Text(holdName)) {
    // The hold time is in milliseconds, from 0 to kMaxCameraHoldTime.
    if (const auto ms =
            reader.Number(holdName, *text, 0, static_cast<int>(kMaxCameraHoldTime.count())))
      setup.holdTime = std::chrono::milliseconds(*ms);
  }
  for (int camera = 1; camera <= kMaxCameras; ++camera) {
    const QString name = QStringLiteral("Camera%1").arg(camera);
    if (const auto text = reader.Text(name)) {
      if (const auto endpoint = ParseEndpoint(reader, name, *text))
        setup.cameras[camera] = *endpoint;
    }
  }
  for (int camera = 1; camera <= kMaxCameras; ++camera) {
    const QString name = QStringLiteral("CameraOverview%1").arg(camera);
    const auto text = reader.Text(name);
    if (!text)
      continue;
    const auto preset = reader.Number(name, *text, 0, kViscaMaxPreset);
    if (!preset)
      continue;
    // An overview for a camera without a valid endpoint is reported, even when its preset is in
    // range.
    if (!setup.cameras.contains(camera))
      reader.Report(name, *text, Reason::UnknownCamera);
    else
      setup.overview[camera] = *preset;
  }
  for (int seat = 1; seat <= kMaxCameraSeat; ++seat) {
    const QString name = QStringLiteral("CameraSeat%1").arg(seat);
    const auto text = reader.Text(name);
    if (!text)
      continue;
    const QStringList words = text->split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A seat needs exactly a camera and a preset; any other word count is reported as not a
    // number.
    if (words.size() != 2) {
      reader.Report(name, *text, Reason::NotANumber);
      continue;
    }
    // Each word on its own, but a problem names the whole value.
    bool cameraOk = false;
    bool presetOk = false;
    const int camera = words[0].toInt(&cameraOk);
    const int preset = words[1].toInt(&presetOk);
    // Checked in order: both are numbers, then both ranges, then the camera exists. Example: "3
    // 12" with camera 3 set up maps the seat to camera 3, preset 12; "0 12" is out of range.
    if (!cameraOk || !presetOk)
      reader.Report(name, *text, Reason::NotANumber);
    else if (camera < 1 || camera > kMaxCameras || preset < 0 || preset > kViscaMaxPreset)
      reader.Report(name, *text, Reason::OutOfRange);
    else if (!setup.cameras.contains(camera))
      reader.Report(name, *text, Reason::UnknownCamera);
    else
      setup.seats[seat] = {camera, preset};
  }
  CameraSetupReading reading;
  reading.setup = std::move(setup);
  reading.problems = reader.TakeProblems();
  return reading;
}

CameraSetupReading ReadCameraSetup(SettingsStore& store) {
  // Absent names give nothing, so the reader keeps the defaults for them.
  return ReadCameraSetup([&store](const QString& name) -> std::optional<QString> {
    if (!store.Contains(name))
      return std::nullopt;
    // Flags and numbers may be stored as integers; their text is what is read here.
    if (const auto number = store.ReadIntIfPresent(name))
      return QString::number(*number);
    return store.ReadStringSetting(name, QString());
  });
}

QString CameraEndpointText(const CameraEndpoint& endpoint) {
  if (endpoint.kind == CameraEndpoint::Kind::ViscaSerial)
    return QStringLiteral("visca-serial ") + endpoint.device;
  // The port is written as a number, giving the three words ParseEndpoint expects.
  return QStringLiteral("visca-ip %1 %2").arg(endpoint.host).arg(endpoint.port);
}

void WriteCameraSetup(SettingsStore& store, const CameraSetup& setup) {
  store.WriteBoolSetting(QStringLiteral("CameraFollowEnabled"), setup.enabled);
  store.WriteBoolSetting(QStringLiteral("CameraChairmanFirst"),
                         setup.priority == CameraPriority::ChairmanFirst);
  store.WriteIntSetting(QStringLiteral("CameraHoldTime"), static_cast<int>(setup.holdTime.count()));
  // Collects the names written in this call so the cleanup below keeps them.
  QStringList kept;
  for (const auto& [camera, endpoint] : setup.cameras) {
    kept << QStringLiteral("Camera%1").arg(camera);
    store.WriteStringSetting(kept.back(), CameraEndpointText(endpoint));
  }
  for (const auto& [camera, preset] : setup.overview) {
    kept << QStringLiteral("CameraOverview%1").arg(camera);
    store.WriteIntSetting(kept.back(), preset);
  }
  for (const auto& [seat, shot] : setup.seats) {
    kept << QStringLiteral("CameraSeat%1").arg(seat);
    store.WriteStringSetting(kept.back(),
                             QStringLiteral("%1 %2").arg(shot.camera).arg(shot.preset));
  }
  // Camera1..Camera8, CameraOverview<K> and CameraSeat<N>: the other Camera… values are flags.
  static const QRegularExpression family(QStringLiteral("^Camera(Overview|Seat)?\\d+$"));
  for (const QString& name : store.NamesStartingWith(QStringLiteral("Camera"))) {
    // Example: with only camera 2 left, a stored Camera5 or CameraSeat7 no longer in the setup is
    // removed, while a flag such as CameraHoldTime never matches the pattern.
    if (family.match(name).hasMatch() && !kept.contains(name))
      store.Remove(name);
  }
}

}  // namespace murmex

// The cameras page's values: the set-up in force and how OK checks and stores it.

#include "cameras/camera_setup.h"
#include "common/string_table.h"
#include "settings/settings_store.h"
#include "windows/config/configure_rules.h"
#include "windows/config/configure_target.h"

#include <map>
#include <set>

namespace murmex {

static_assert(ConfigureForm::kCameras == static_cast<std::size_t>(kMaxCameras));

void ConfigureRules::LoadCameras(ConfigureForm& form) {
  // What the settings hold and can be read; a value not taken is left out here as at start-up,
  // where the operator heard of it.
  const CameraSetup setup = ReadCameraSetup(store_).setup;
  form.cameraFollowEnabled = setup.enabled;
  form.cameraChairmanFirst = setup.priority == CameraPriority::ChairmanFirst;
  form.cameraHoldTime = QString::number(setup.holdTime.count());
  form.cameras = {};
  for (const auto& [camera, endpoint] : setup.cameras) {
    ConfigureForm::CameraRow& row = form.cameras[static_cast<std::size_t>(camera - 1)];
    const bool serial = endpoint.kind == CameraEndpoint::Kind::ViscaSerial;
    row.protocol = serial ? 1 : 0;
    row.address = serial ? endpoint.device : endpoint.host;
    row.port = serial ? QString() : QString::number(endpoint.port);
  }
  for (const auto& [camera, preset] : setup.overview)
    form.cameras[static_cast<std::size_t>(camera - 1)].overview = QString::number(preset);
  form.cameraSeats.clear();
  for (const auto& [seat, shot] : setup.seats)
    form.cameraSeats.push_back(
        {QString::number(seat), QString::number(shot.camera), QString::number(shot.preset)});
}

// The page goes as a whole: every value is read as the console reads its settings at start-up,
// and one that would not be taken there refuses the whole set-up, so the cameras never follow
// half of a change.
void ConfigureRules::ApplyCameras(const ConfigureForm& form) {
  if (!Changed(ConfigureField::Cameras))
    return;
  std::map<QString, QString> values;
  values[QStringLiteral("CameraFollowEnabled")] =
      form.cameraFollowEnabled ? QStringLiteral("1") : QStringLiteral("0");
  values[QStringLiteral("CameraChairmanFirst")] =
      form.cameraChairmanFirst ? QStringLiteral("1") : QStringLiteral("0");
  values[QStringLiteral("CameraHoldTime")] = form.cameraHoldTime.trimmed();
  for (std::size_t i = 0; i < form.cameras.size(); ++i) {
    const ConfigureForm::CameraRow& row = form.cameras[i];
    const int camera = static_cast<int>(i) + 1;
    if (!row.address.trimmed().isEmpty()) {
      values[QStringLiteral("Camera%1").arg(camera)] =
          row.protocol == 1
              ? QStringLiteral("visca-serial ") + row.address.trimmed()
              : QStringLiteral("visca-ip %1 %2").arg(row.address.trimmed(), row.port.trimmed());
    }
    if (!row.overview.trimmed().isEmpty())
      values[QStringLiteral("CameraOverview%1").arg(camera)] = row.overview.trimmed();
  }
  std::set<int> seats;
  for (const ConfigureForm::CameraSeatRow& row : form.cameraSeats) {
    if (row.seat.trimmed().isEmpty() && row.camera.trimmed().isEmpty() &&
        row.preset.trimmed().isEmpty())
      continue;  // a row added and left empty
    bool ok = false;
    const int seat = row.seat.trimmed().toInt(&ok);
    if (!ok || seat < 1 || seat > kMaxCameraSeat) {
      Refuse(Str(23121).arg(row.seat));
      return;
    }
    if (!seats.insert(seat).second) {
      Refuse(Str(23122).arg(seat));
      return;
    }
    values[QStringLiteral("CameraSeat%1").arg(seat)] =
        row.camera.trimmed() + QLatin1Char(' ') + row.preset.trimmed();
  }
  const CameraSetupReading reading =
      ReadCameraSetup([&values](const QString& name) -> std::optional<QString> {
        const auto it = values.find(name);
        if (it == values.end())
          return std::nullopt;
        return it->second;
      });
  if (!reading.problems.empty()) {
    const CameraSetupProblem& problem = reading.problems.front();
    Refuse(Str(22902).arg(problem.setting, problem.value));
    return;
  }
  WriteCameraSetup(store_, reading.setup);
  changes_.Clear(ConfigureField::Cameras);
  target_.CamerasChanged();
}

}  // namespace murmex

#include "app/demo_profile.h"

#include "common/string_table.h"
#include "rules/display/seating_view_demo_hall.h"
#include "settings/console_profile.h"
#include "settings/data_root.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"
#include "storage/delegate_database.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <array>

namespace murmex {

namespace {

constexpr int kDelegates = 40;
constexpr int kFirstUnit = 101;

const std::array<const char*, 20> kLastNames = {
    "Иванов",   "Смирнов", "Кузнецов", "Попов",   "Васильев", "Петров",   "Соколов",
    "Михайлов", "Новиков", "Фёдоров",  "Морозов", "Волков",   "Алексеев", "Лебедев",
    "Семёнов",  "Егоров",  "Павлов",   "Козлов",  "Степанов", "Николаев"};
const std::array<const char*, 20> kMaleFirstNames = {
    "Александр", "Сергей", "Дмитрий",    "Андрей", "Алексей",  "Максим",  "Евгений",
    "Иван",      "Михаил", "Николай",    "Павел",  "Владимир", "Юрий",    "Олег",
    "Виктор",    "Игорь",  "Константин", "Роман",  "Артём",    "Григорий"};
const std::array<const char*, 20> kFemaleFirstNames = {
    "Анна",     "Мария",     "Елена",  "Ольга",  "Наталья", "Татьяна", "Ирина",
    "Светлана", "Екатерина", "Юлия",   "Марина", "Галина",  "Людмила", "Вера",
    "Дарья",    "Ксения",    "Полина", "Алина",  "Софья",   "Надежда"};
const std::array<const char*, 5> kOrganisations = {"Городская дума", "Областной совет",
                                                   "Союз промышленников", "Ассоциация учителей",
                                                   "Общественная палата"};
const std::array<const char*, 4> kFunctions = {"Депутат", "Член комиссии", "Секретарь", "Эксперт"};
const std::array<const char*, 4> kRegions = {"Центральный", "Северный", "Южный", "Западный"};
const std::array<const char*, 4> kMatters = {"Открытие заседания и утверждение повестки дня",
                                             "Отчёт о работе за квартал", "Бюджет на следующий год",
                                             "Разное"};

QString FemaleForm(const QString& lastName) {
  return lastName + QStringLiteral("а");
}

bool AddPickList(Table& table, const char* field, const auto& values) {
  for (const char* value : values) {
    table.Insert();
    if (!table.SetValue(QLatin1String(field), QString::fromUtf8(value)) || !table.Post())
      return false;
  }
  return true;
}

// Two fee types: by the hour and by the period, each with three tiers.
bool AddFees(DelegateDatabase& dm, int& hourlyFeeType) {
  Table& types = dm.FeeTypeTable();
  Table& fees = dm.FeeTable();
  struct Tier {
    int minutes;
    double amount;
  };
  const struct {
    const char* name;
    QString method;
    std::array<Tier, 3> tiers;
  } feeTypes[] = {
      {"Почасовая", dm.FeeMethodHourText(), {{{60, 500.0}, {180, 1200.0}, {480, 2500.0}}}},
      {"За заседание", dm.FeeMethodPeriodText(), {{{30, 300.0}, {120, 1000.0}, {240, 2000.0}}}},
  };
  for (const auto& type : feeTypes) {
    types.Insert();
    types.SetValue(QStringLiteral("FeeName"), QString::fromUtf8(type.name));
    types.SetValue(QStringLiteral("FeeMethod"), type.method);
    if (!types.Post())
      return false;
    const int typeID = types.IntValue(QStringLiteral("FeeTypeID"));
    if (hourlyFeeType == 0)
      hourlyFeeType = typeID;
    for (const Tier& tier : type.tiers) {
      fees.Insert();
      fees.SetValue(QStringLiteral("FeeTypeID"), typeID);
      fees.SetValue(QStringLiteral("FeeAmount"), tier.amount);
      fees.SetValue(QStringLiteral("FeeTime"), QTime(0, 0).addSecs(tier.minutes * 60));
      if (!fees.Post())
        return false;
    }
  }
  return true;
}

bool AddDelegatesAndSeats(DelegateDatabase& dm, int feeType) {
  Table& delegates = dm.DelegateTable();
  Table& seats = dm.SeatingTable();
  for (int i = 0; i < kDelegates; ++i) {
    const auto n = static_cast<std::size_t>(i);
    const bool female = i % 3 == 1;
    const QString last = QString::fromUtf8(kLastNames[n % kLastNames.size()]);
    delegates.Insert();
    delegates.SetValue(QStringLiteral("LastName"), female ? FemaleForm(last) : last);
    delegates.SetValue(QStringLiteral("FirstName"),
                       QString::fromUtf8(female ? kFemaleFirstNames[(n * 7) % 20]
                                                : kMaleFirstNames[(n * 3) % 20]));
    delegates.SetValue(QStringLiteral("Organisation"),
                       QString::fromUtf8(kOrganisations[n % kOrganisations.size()]));
    delegates.SetValue(
        QStringLiteral("Function"),
        QString::fromUtf8(i < 2 ? kFunctions[2]
                                : kFunctions[(n / 5) % 2 == 0 ? 0 : (n % 4 == 3 ? 3 : 1)]));
    delegates.SetValue(QStringLiteral("Region"), QString::fromUtf8(kRegions[n % kRegions.size()]));
    delegates.SetValue(QStringLiteral("OrderNumber"), i + 1);
    // Mostly one vote; a few delegates weigh two, two weigh a half.
    const double weight = i % 10 == 4 ? 2.0 : (i == 17 || i == 33 ? 0.5 : 1.0);
    delegates.SetValue(QStringLiteral("VoteWeight"), weight);
    delegates.SetValue(QStringLiteral("FeeID"), feeType);
    // Short times keep the demo moving: most speak 1:30, some 2:00; replies 0:30.
    delegates.SetValue(QStringLiteral("SpeakingTime"),
                       QTime(0, i % 4 == 0 ? 2 : 1, i % 4 == 0 ? 0 : 30));
    delegates.SetValue(QStringLiteral("ReplyTime"), QTime(0, 0, 30));
    if (!delegates.Post())
      return false;
    const int delegateID = delegates.IntValue(QStringLiteral("DelegateID"));

    seats.Insert();
    seats.SetValue(QStringLiteral("SeatNumber"), i + 1);
    if (!seats.Post())
      return false;
    seats.SetValue(QStringLiteral("DelegateUnitID"), kFirstUnit + i);
    seats.SetValue(QStringLiteral("DelegateID"), delegateID);
    seats.SetValue(QStringLiteral("OrdinaryDelegateID"), delegateID);
    seats.SetValue(QStringLiteral("Present"), dm.YesText());
    seats.SetValue(QStringLiteral("Voting"), dm.YesText());
    if (!seats.Post())
      return false;
  }
  return true;
}

bool AddAgenda(DelegateDatabase& dm) {
  Table& agenda = dm.AgendaTable();
  int number = 1;
  for (const char* matter : kMatters) {
    agenda.Insert();
    agenda.SetValue(QStringLiteral("MatterOrderNumber"), QString::number(number++));
    agenda.SetValue(QStringLiteral("Matter"), QString::fromUtf8(matter));
    if (!agenda.Post())
      return false;
  }
  return true;
}

const QString kWebDisplayEnabled = QStringLiteral("WebDisplayEnabled");

void WriteDemoSettings(SettingsStore& settings) {
  settings.WriteStringSetting(QStringLiteral("ComPort"), QStringLiteral("SIM"));
  settings.WriteStringSetting(QStringLiteral("SimulatorUnits"), QStringLiteral("101-140"));
  settings.WriteIntSetting(QStringLiteral("SimulatorActivity"), 1);
  // Both lists on screen, the speaker list served automatically on three channels.
  settings.WriteIntSetting(QStringLiteral("ReplyFunction"), 0);
  settings.WriteIntSetting(QStringLiteral("SpeakerListControl"), 0);
  settings.WriteIntSetting(QStringLiteral("NumberOfConcSpeakers"), 2);
  // The hall display in a browser on this machine; the console prints its address.
  settings.WriteBoolSetting(kWebDisplayEnabled, true);
}

}  // namespace

DemoProfileResult CreateDemoProfile(const QString& dir, MessageSink& messages) {
  DemoProfileResult result;
  const QString settingsFile = ProfileSettingsFile(dir);
  const QString dataRoot = DataRootFromBase(dir);
  if (QFileInfo::exists(settingsFile) && QFileInfo::exists(dataRoot)) {
    // A profile made before the browser display existed gets it switched on, once.
    std::unique_ptr<SettingsStore> settings = SettingsStore::OpenFile(settingsFile);
    if (settings->IsWritable() && !settings->Contains(kWebDisplayEnabled))
      settings->WriteBoolSetting(kWebDisplayEnabled, true);
    result.ok = true;
    return result;
  }
  if (!QDir().mkpath(dir)) {
    result.error = QStringLiteral("cannot create %1").arg(dir);
    return result;
  }
  std::unique_ptr<SettingsStore> settings = SettingsStore::OpenFile(settingsFile);
  if (!settings->IsWritable()) {
    result.error = QStringLiteral("cannot write %1").arg(settingsFile);
    return result;
  }
  WriteDemoSettings(*settings);

  DatabaseCatalog catalog(dataRoot);
  if (!catalog.Startup(*settings, nullptr)) {
    result.error = QStringLiteral("cannot create the database under %1").arg(dataRoot);
    return result;
  }
  DelegateDatabase dm(catalog, messages);
  if (!dm.TablesOpen()) {
    result.error = QStringLiteral("cannot open the database under %1").arg(dataRoot);
    return result;
  }
  int feeType = 0;
  const bool filled = AddPickList(dm.OrganisationTable(), "OrganisationName", kOrganisations) &&
                      AddPickList(dm.FunctionTable(), "FunctionName", kFunctions) &&
                      AddPickList(dm.RegionTable(), "RegionName", kRegions) &&
                      AddFees(dm, feeType) && AddDelegatesAndSeats(dm, feeType) && AddAgenda(dm);
  // The vote's seating page shows the hall out of the box.
  const int hallView = filled ? StoreVrsDemoHall(dataRoot, Str(6220), Str(20700), kDelegates) : 0;
  if (hallView != 0)
    settings->WriteIntSetting(QStringLiteral("SelectedViewID"), hallView);
  settings->Sync();
  if (!filled || hallView == 0) {
    result.error = QStringLiteral("the demo data could not be written");
    return result;
  }
  result.ok = true;
  result.created = true;
  return result;
}

}  // namespace murmex

/*
 * Creates a demonstration profile in a directory. It writes a settings file that points the
 * console at the simulator with the browser display and the event API on. It also fills a database
 * with a sample council in English or, for any other language, Russian. The tables are written in
 * a fixed chain that stops at the first failed post: pick lists, fee types with tiers, delegates
 * with one seat each, then the agenda. A demo hall view is stored only when the whole chain
 * succeeds. An existing profile is not rebuilt; it only gets the browser display switched on if
 * that setting was never written.
 */
#include "app/demo_profile.h"

#include "common/languages.h"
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

// Forty delegates on units 101 to 140, the same range the simulator settings below name.
constexpr int kDelegates = 40;
constexpr int kFirstUnit = 101;

// The council's people and papers in the council's language.
struct DemoCouncil {
  std::array<const char*, 20> lastNames;
  std::array<const char*, 20> maleFirstNames;
  std::array<const char*, 20> femaleFirstNames;
  std::array<const char*, 5> organisations;
  std::array<const char*, 4> functions;
  std::array<const char*, 4> regions;
  std::array<const char*, 4> matters;
  std::array<const char*, 2> feeNames;
  bool femaleSurnames;  // a woman's surname takes the ending -а
};

const DemoCouncil kRussianCouncil = {
    {"Иванов",   "Смирнов", "Кузнецов", "Попов",   "Васильев", "Петров",   "Соколов",
     "Михайлов", "Новиков", "Фёдоров",  "Морозов", "Волков",   "Алексеев", "Лебедев",
     "Семёнов",  "Егоров",  "Павлов",   "Козлов",  "Степанов", "Николаев"},
    {"Александр", "Сергей", "Дмитрий",    "Андрей", "Алексей",  "Максим",  "Евгений",
     "Иван",      "Михаил", "Николай",    "Павел",  "Владимир", "Юрий",    "Олег",
     "Виктор",    "Игорь",  "Константин", "Роман",  "Артём",    "Григорий"},
    {"Анна",     "Мария",     "Елена",  "Ольга",  "Наталья", "Татьяна", "Ирина",
     "Светлана", "Екатерина", "Юлия",   "Марина", "Галина",  "Людмила", "Вера",
     "Дарья",    "Ксения",    "Полина", "Алина",  "Софья",   "Надежда"},
    {"Городская дума", "Областной совет", "Союз промышленников", "Ассоциация учителей",
     "Общественная палата"},
    {"Депутат", "Член комиссии", "Секретарь", "Эксперт"},
    {"Центральный", "Северный", "Южный", "Западный"},
    {"Открытие заседания и утверждение повестки дня", "Отчёт о работе за квартал",
     "Бюджет на следующий год", "Разное"},
    {"Почасовая", "За заседание"},
    true,
};

const DemoCouncil kEnglishCouncil = {
    {"Smith",   "Jones",    "Taylor", "Brown",    "Williams", "Wilson", "Johnson",
     "Davies",  "Robinson", "Wright", "Thompson", "Evans",    "Walker", "White",
     "Roberts", "Green",    "Hall",   "Wood",     "Jackson",  "Clarke"},
    {"James",  "John",  "Robert", "Michael", "William", "David",  "Richard",
     "Thomas", "Peter", "Andrew", "Paul",    "Mark",    "George", "Stephen",
     "Daniel", "Simon", "Edward", "Henry",   "Oliver",  "Charles"},
    {"Mary",     "Elizabeth", "Sarah",  "Emma",  "Helen",  "Anne",    "Susan",
     "Margaret", "Catherine", "Alice",  "Julia", "Rachel", "Laura",   "Grace",
     "Emily",    "Hannah",    "Claire", "Lucy",  "Joanna", "Victoria"},
    {"City Council", "County Council", "Chamber of Commerce", "Teachers' Association",
     "Civic Forum"},
    {"Councillor", "Committee member", "Secretary", "Expert"},
    {"Central", "North", "South", "West"},
    {"Opening of the meeting and adoption of the agenda", "Quarterly report",
     "Budget for next year", "Any other business"},
    {"Hourly", "Per sitting"},
    false,
};

// Only the language code en selects the English council; every other code gets the Russian one.
const DemoCouncil& CouncilFor(const QString& language) {
  return language == QLatin1String("en") ? kEnglishCouncil : kRussianCouncil;
}

// Inserts one row per value in order. It returns false at the first value whose field cannot be
// set or whose post fails.
bool AddPickList(Table& table, const char* field, const auto& values) {
  for (const char* value : values) {
    table.Insert();
    if (!table.SetValue(QLatin1String(field), QString::fromUtf8(value)) || !table.Post())
      return false;
  }
  return true;
}

// Two fee types: by the hour and by the period, each with three tiers.
bool AddFees(DelegateDatabase& dm, const DemoCouncil& council, int& hourlyFeeType) {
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
      {council.feeNames[0], dm.FeeMethodHourText(), {{{60, 500.0}, {180, 1200.0}, {480, 2500.0}}}},
      {council.feeNames[1],
       dm.FeeMethodPeriodText(),
       {{{30, 300.0}, {120, 1000.0}, {240, 2000.0}}}},
  };
  for (const auto& type : feeTypes) {
    types.Insert();
    types.SetValue(QStringLiteral("FeeName"), QString::fromUtf8(type.name));
    types.SetValue(QStringLiteral("FeeMethod"), type.method);
    if (!types.Post())
      return false;
    // The type's ID is read after its post. Only the first type's ID, the hourly one, is handed
    // back, and only when the caller passed zero.
    const int typeID = types.IntValue(QStringLiteral("FeeTypeID"));
    if (hourlyFeeType == 0)
      hourlyFeeType = typeID;
    for (const Tier& tier : type.tiers) {
      fees.Insert();
      fees.SetValue(QStringLiteral("FeeTypeID"), typeID);
      fees.SetValue(QStringLiteral("FeeAmount"), tier.amount);
      // Minutes become a time of day counted from midnight: 180 minutes is stored as 03:00 and 480
      // as 08:00.
      fees.SetValue(QStringLiteral("FeeTime"), QTime(0, 0).addSecs(tier.minutes * 60));
      if (!fees.Post())
        return false;
    }
  }
  return true;
}

bool AddDelegatesAndSeats(DelegateDatabase& dm, const DemoCouncil& council, int feeType) {
  Table& delegates = dm.DelegateTable();
  Table& seats = dm.SeatingTable();
  for (int i = 0; i < kDelegates; ++i) {
    const auto n = static_cast<std::size_t>(i);
    // Every third delegate starting at index 1 is a woman, which makes 13 of the 40. Female and
    // male first names are picked by (n*7)%20 and (n*3)%20.
    const bool female = i % 3 == 1;
    const QString last = QString::fromUtf8(council.lastNames[n % council.lastNames.size()]);
    delegates.Insert();
    delegates.SetValue(QStringLiteral("LastName"),
                       female && council.femaleSurnames ? last + QStringLiteral("а") : last);
    delegates.SetValue(QStringLiteral("FirstName"),
                       QString::fromUtf8(female ? council.femaleFirstNames[(n * 7) % 20]
                                                : council.maleFirstNames[(n * 3) % 20]));
    delegates.SetValue(QStringLiteral("Organisation"),
                       QString::fromUtf8(council.organisations[n % council.organisations.size()]));
    // The first two delegates get function 2. After that, delegates in blocks of five alternate:
    // even blocks get function 0, and odd blocks get function 3 when the index modulo 4 is 3,
    // otherwise function 1. For example, index 4 is in block 0 and gets function 0, while index 7
    // is in block 1 with 7 % 4 = 3 and gets function 3.
    const std::size_t function = i < 2 ? 2 : ((n / 5) % 2 == 0 ? 0 : (n % 4 == 3 ? 3 : 1));
    delegates.SetValue(QStringLiteral("Function"), QString::fromUtf8(council.functions[function]));
    delegates.SetValue(QStringLiteral("Region"),
                       QString::fromUtf8(council.regions[n % council.regions.size()]));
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
    // Read after the post, so the seat can refer to the stored delegate's ID.
    const int delegateID = delegates.IntValue(QStringLiteral("DelegateID"));

    seats.Insert();
    seats.SetValue(QStringLiteral("SeatNumber"), i + 1);
    // The seat is first posted with its number alone. The unit, delegate and presence fields are
    // then set without a new Insert and posted again. For example, index 4 ends as seat 5 on unit
    // 105, holding the delegate just stored.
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

bool AddAgenda(DelegateDatabase& dm, const DemoCouncil& council) {
  Table& agenda = dm.AgendaTable();
  int number = 1;
  for (const char* matter : council.matters) {
    agenda.Insert();
    // Agenda numbers are stored as text, 1 to 4 for the four matters.
    agenda.SetValue(QStringLiteral("MatterOrderNumber"), QString::number(number++));
    agenda.SetValue(QStringLiteral("Matter"), QString::fromUtf8(matter));
    if (!agenda.Post())
      return false;
  }
  return true;
}

// Shared by the new-profile settings and by the upgrade of an existing profile, which checks
// whether this key was ever written.
const QString kWebDisplayEnabled = QStringLiteral("WebDisplayEnabled");

void WriteDemoSettings(SettingsStore& settings, const QString& language) {
  // The council's language is the console's and the hall's.
  settings.WriteStringSetting(QStringLiteral("Language"), language);
  settings.WriteStringSetting(QStringLiteral("ComPort"), QStringLiteral("SIM"));
  // The simulated units 101-140 match kFirstUnit and kDelegates, so every seated delegate has a
  // simulated unit.
  settings.WriteStringSetting(QStringLiteral("SimulatorUnits"), QStringLiteral("101-140"));
  settings.WriteIntSetting(QStringLiteral("SimulatorActivity"), 1);
  // Both lists on screen, the speaker list served automatically on three channels.
  settings.WriteIntSetting(QStringLiteral("ReplyFunction"), 0);
  settings.WriteIntSetting(QStringLiteral("SpeakerListControl"), 0);
  settings.WriteIntSetting(QStringLiteral("NumberOfConcSpeakers"), 2);
  // The hall display in a browser on this machine; the console prints its address. Beside it
  // the event API, for the example client, with a key known to this machine's users only.
  settings.WriteBoolSetting(kWebDisplayEnabled, true);
  settings.WriteBoolSetting(QStringLiteral("ApiEnabled"), true);
  settings.WriteStringSetting(QStringLiteral("ApiKeyDemo"), QStringLiteral("demo-key"));
}

}  // namespace

DemoProfileResult CreateDemoProfile(const QString& dir, MessageSink& messages,
                                    const QString& language) {
  DemoProfileResult result;
  const QString settingsFile = ProfileSettingsFile(dir);
  const QString dataRoot = DataRootFromBase(dir);
  // A profile counts as present only when both the settings file and the data root exist. In that
  // case ok is set but created stays false.
  if (QFileInfo::exists(settingsFile) && QFileInfo::exists(dataRoot)) {
    // A profile made before the browser display existed gets it switched on, once.
    std::unique_ptr<SettingsStore> settings = SettingsStore::OpenFile(settingsFile);
    // The setting is added only when the file is writable and lacks the key, so a value already
    // stored is kept.
    if (settings->IsWritable() && !settings->Contains(kWebDisplayEnabled))
      settings->WriteBoolSetting(kWebDisplayEnabled, true);
    result.ok = true;
    return result;
  }
  // Each failure before the data are written returns its own error text number together with the
  // path that failed, and ok stays false.
  if (!QDir().mkpath(dir)) {
    result.errorText = 23526;
    result.errorPath = dir;
    return result;
  }
  std::unique_ptr<SettingsStore> settings = SettingsStore::OpenFile(settingsFile);
  if (!settings->IsWritable()) {
    result.errorText = 23527;
    result.errorPath = settingsFile;
    return result;
  }
  WriteDemoSettings(*settings, language);
  const DemoCouncil& council = CouncilFor(language);

  DatabaseCatalog catalog(dataRoot);
  if (!catalog.Startup(*settings, nullptr)) {
    result.errorText = 23528;
    result.errorPath = dataRoot;
    return result;
  }
  DelegateDatabase dm(catalog, messages);
  if (!dm.TablesOpen()) {
    result.errorText = 23529;
    result.errorPath = dataRoot;
    return result;
  }
  int feeType = 0;
  // The && chain stops at the first helper that fails, so the tables after it stay empty.
  const bool filled =
      AddPickList(dm.OrganisationTable(), "OrganisationName", council.organisations) &&
      AddPickList(dm.FunctionTable(), "FunctionName", council.functions) &&
      AddPickList(dm.RegionTable(), "RegionName", council.regions) &&
      AddFees(dm, council, feeType) && AddDelegatesAndSeats(dm, council, feeType) &&
      AddAgenda(dm, council);
  // The vote's seating page shows the hall out of the box.
  const int hallView =
      filled ? StoreVrsDemoHall(dataRoot, StrIn(language, 6220), StrIn(language, 20700), kDelegates)
             : 0;
  // A hall view ID of zero means the view was not stored or the tables were not filled; in that
  // case SelectedViewID is left unwritten.
  if (hallView != 0)
    settings->WriteIntSetting(QStringLiteral("SelectedViewID"), hallView);
  // Synced on success and failure alike, so the demo settings already written remain in the file
  // even when the result is an error.
  settings->Sync();
  // This last error carries no path.
  if (!filled || hallView == 0) {
    result.errorText = 23530;
    return result;
  }
  result.ok = true;
  result.created = true;
  return result;
}

}  // namespace murmex

/*
 * Builds a folder shaped like an older installation for the import tests. Each database gets a
 * folder of Paradox tables in its code page, written with WriteParadoxTable. WriteViews adds two
 * view tables with metafile backgrounds under Bilder, and a list file names each database and its
 * folder. While writing, each database's expected map is filled, by table name, with the rows the
 * import should produce. Rows meant to be refused go only into the written lists and raise
 * refusedRows. WriteOlderRoot writes two databases, the views and a list; WriteOlderRegister
 * writes one database and no views.
 */
#include "older_root.h"

#include "metafile_samples.h"
#include "paradox_writer.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>

namespace murmex::test {
namespace {

// Name pools mixing Cyrillic and Latin text, with Ё, an apostrophe and a double quote, which must
// come through both code pages unchanged.
const char* const kLastNames[] = {"Иванов", "Петрова", "Сидоренко", "Ёлкин",  "Щукина",
                                  "Smith",  "O'Brien", "Кузнецов",  "Орлова", "Жуков"};
const char* const kFirstNames[] = {"Анна", "Борис", "Вера", "Глеб", "Дарья", "Егор", "John"};
const char* const kOrganisations[] = {"Городская дума", "Комитет по бюджету", "Фракция \"Юг\""};
const char* const kFunctions[] = {"Председатель", "Депутат", "Секретарь"};
const char* const kRegions[] = {"Север", "Юг", "Центр", "Восток"};

// Cycles through the list, so count must be the list's length and i non-negative; for example
// Pick(kRegions, 4, 5) gives "Юг".
QString Pick(const char* const* list, int count, int i) {
  return QString::fromUtf8(list[i % count]);
}

// Writes table name in dir from rows given by field name.
void Write(const QString& dir, const char* table, const std::vector<WrittenField>& fields,
           const std::vector<QVariantMap>& rows, int codePage) {
  // Each row is flattened into the field order; a name the row lacks puts an invalid QVariant in
  // that place.
  std::vector<QVariantList> values;
  for (const QVariantMap& row : rows) {
    QVariantList v;
    for (const WrittenField& f : fields)
      v << row.value(f.name);
    values.push_back(v);
  }
  // The table name is also the file name, with its extension as given.
  WriteParadoxTable(QDir(dir).filePath(QString::fromLatin1(table)), fields, values, codePage);
}

void WriteDatabase(const QString& root, OlderDatabase& db) {
  const QString dir = QDir(root).filePath(db.folder);
  QDir().mkpath(dir);
  // Every row added to e is what ExpectDatabase will require of the imported table.
  auto& e = db.expected;
  for (int i = 0; i < 3; ++i)
    e["Organisation"].push_back(
        {{"OrganisationID", i + 1}, {"OrganisationName", Pick(kOrganisations, 3, i)}});
  for (int i = 0; i < 3; ++i)
    e["Function"].push_back({{"FunctionID", i + 1}, {"FunctionName", Pick(kFunctions, 3, i)}});
  for (int i = 0; i < 4; ++i)
    e["Region"].push_back({{"RegionID", i + 1}, {"RegionName", Pick(kRegions, 4, i)}});
  for (int i = 0; i < 3; ++i)
    e["SpeakingTime"].push_back({{"SpeakingTimeID", i + 1}, {"SpeakingTimeData", (i + 1) * 60000}});
  // The fee tables are written and expected only when the database has fees.
  if (db.withFees) {
    // Keys with gaps: the import keeps them, so that delegates and steps still point right.
    e["FeeType"] = {
        {{"FeeTypeID", 3},
         {"FeeName", QStringLiteral("Почасовая")},
         {"FeeMethod", QStringLiteral("Час")}},
        {{"FeeTypeID", 7},
         {"FeeName", QStringLiteral("Сессия")},
         {"FeeMethod", db.withFeeMethod ? QStringLiteral("Период") : QStringLiteral("Час")}}};
    // Key 3 is left out on purpose; 99.99 is not exact as a double, which SameValue's tolerance
    // allows for.
    e["Fee"] = {{{"FeeID", 1}, {"FeeTypeID", 3}, {"FeeAmount", 125.5}, {"FeeTime", 3600000}},
                {{"FeeID", 2}, {"FeeTypeID", 3}, {"FeeAmount", 99.99}, {"FeeTime", 7200000}},
                {{"FeeID", 4}, {"FeeTypeID", 7}, {"FeeAmount", 1500.0}, {"FeeTime", 0}}};
  }
  std::vector<QVariantMap> delegatesWritten;
  // Delegate keys are odd numbers, 2i+1. For example, i = 5 gives DelegateID 11, "Smith-5",
  // "Егор", VoteWeight 0.0 since 5 % 5 == 0, FeeID 7, SpeakingTime 90000, ReplyTime 30000 and no
  // vote result.
  for (int i = 0; i < db.delegates; ++i) {
    QVariantMap d{{"DelegateID", i * 2 + 1},
                  {"LastName", QStringLiteral("%1-%2").arg(Pick(kLastNames, 10, i)).arg(i)},
                  {"FirstName", Pick(kFirstNames, 7, i)},
                  {"Organisation", Pick(kOrganisations, 3, i)},
                  {"Function", Pick(kFunctions, 3, i)},
                  {"OrderNumber", i % 50},
                  {"Region", Pick(kRegions, 4, i)},
                  {"SocSecNumber", QStringLiteral("%1-0%2").arg(1000 + i).arg(i % 7)},
                  {"VoteWeight", i % 5 == 0 ? 0.0 : 1.0 + (i % 3) * 0.25},
                  {"FeeID", db.withFees ? QVariant(i % 2 == 0 ? 3 : 7) : QVariant()},
                  {"SpeakingTime", (i % 4) * 30000 + 60000},
                  {"ReplyTime", i % 3 == 0 ? QVariant() : QVariant(30000)},
                  {"VoteResult", i % 6 == 0 ? QVariant(QStringLiteral("За")) : QVariant()},
                  {"VoteResultSeatNumber", i % 6 == 0 ? QVariant(i + 1) : QVariant()}};
    delegatesWritten.push_back(d);
    e["Delegate"].push_back(d);
  }
  // The refused delegate is written but never expected, so the imported table must not contain it.
  if (db.codePage == 1251) {
    // A delegate without a last name cannot come over: it is listed, not dropped silently.
    delegatesWritten.push_back(
        {{"DelegateID", 9999}, {"FirstName", QStringLiteral("Безфамильный")}});
    ++db.refusedRows;
  }
  // At most 120 seats. Seat i points at delegate 2i+1, matching the keys above, and every tenth
  // seat (i % 10 == 9) has no current delegate.
  const int seats = std::min(db.delegates, 120);
  std::vector<QVariantMap> seatingWritten;
  for (int i = 0; i < seats; ++i) {
    const QVariant delegate = i * 2 + 1;
    QVariantMap s{{"SeatNumberID", i + 1},
                  {"SeatNumber", i + 1},
                  {"OrdinaryDelegateID", delegate},
                  {"DelegateID", i % 10 == 9 ? QVariant() : delegate},
                  {"Present", i % 3 == 0 ? QStringLiteral("Нет") : QStringLiteral("Да")},
                  {"Voting", QStringLiteral("Да")},
                  {"DelegateUnitID", 101 + i}};
    seatingWritten.push_back(s);
    e["Seating"].push_back(s);
  }
  // A seat with no delegate references and seat number 501, written only for code page 1251 and
  // counted as refused.
  if (db.codePage == 1251) {
    seatingWritten.push_back({{"SeatNumberID", 900},
                              {"SeatNumber", 501},
                              {"Present", "Да"},
                              {"Voting", "Да"},
                              {"DelegateUnitID", 0}});
    ++db.refusedRows;
  }
  for (int i = 0; i < 5; ++i)
    e["Agenda"].push_back(
        {{"MatterID", i + 1},
         {"MatterOrderNumber", QStringLiteral("%1.").arg(i + 1)},
         {"Matter",
          QStringLiteral("Вопрос №%1: о бюджете \"%2\"").arg(i + 1).arg(Pick(kRegions, 4, i))}});
  // The log has no key of its own: the import numbers its rows in the order they were written.
  for (int i = 0; i < 6; ++i)
    e["DelegateLog"].push_back(
        {{"LogID", i + 1},
         {"DelegateID", (i % 3) * 2 + 1},
         {"SeatNumber", i % 3 + 1},
         {"EventType", i < 3 ? QStringLiteral("Arrived") : QStringLiteral("Departed")},
         {"EventTime", QStringLiteral("00:%1:05").arg(10 + i)}});

  const int cp = db.codePage;
  Write(dir, "Organisation.db",
        {AutoIncField("OrganisationID"), AlphaField("OrganisationName", 64)}, e["Organisation"],
        cp);
  Write(dir, "Function.db", {AutoIncField("FunctionID"), AlphaField("FunctionName", 40)},
        e["Function"], cp);
  Write(dir, "Region.db", {AutoIncField("RegionID"), AlphaField("RegionName", 32)}, e["Region"],
        cp);
  Write(dir, "SpeakingTime.db", {AutoIncField("SpeakingTimeID"), TimeField("SpeakingTimeData")},
        e["SpeakingTime"], cp);
  // The FeeMethod column is written only when withFeeMethod is set, which gives the older fee type
  // table.
  if (db.withFees) {
    std::vector<WrittenField> feeType{AutoIncField("FeeTypeID"), AlphaField("FeeName", 16)};
    if (db.withFeeMethod)
      feeType.push_back(AlphaField("FeeMethod", 16));
    Write(dir, "FeeType.db", feeType, e["FeeType"], cp);
    Write(dir, "Fee.DB",
          {AutoIncField("FeeID"), LongField("FeeTypeID"), CurrencyField("FeeAmount"),
           TimeField("FeeTime")},
          e["Fee"], cp);
  }
  // Written from delegatesWritten, not from e, so the refused row reaches the file.
  Write(dir, "Delegate.DB",
        {AutoIncField("DelegateID"), AlphaField("LastName", 32), AlphaField("FirstName", 32),
         AlphaField("Organisation", 64), AlphaField("Function", 40), ShortField("OrderNumber"),
         AlphaField("Region", 32), AlphaField("SocSecNumber", 32), NumberField("VoteWeight"),
         LongField("FeeID"), TimeField("SpeakingTime"), TimeField("ReplyTime"),
         AlphaField("VoteResult", 16), LongField("VoteResultSeatNumber")},
        delegatesWritten, cp);
  Write(dir, "Seating.DB",
        {AutoIncField("SeatNumberID"), LongField("SeatNumber"), LongField("OrdinaryDelegateID"),
         LongField("DelegateID"), AlphaField("Present", 16), AlphaField("Voting", 16),
         LongField("DelegateUnitID")},
        seatingWritten, cp);
  Write(dir, "Agenda.db",
        {AutoIncField("MatterID"), AlphaField("MatterOrderNumber", 8), AlphaField("Matter", 128)},
        e["Agenda"], cp);
  Write(dir, "DelegateLog.DB",
        {LongField("DelegateID"), LongField("SeatNumber"), AlphaField("EventType", 16),
         AlphaField("EventTime", 16)},
        e["DelegateLog"], cp);
  if (!db.withFees) {
    // Empty entries make ExpectDatabase compare zero rows for the fee tables instead of treating
    // them as tables the older root never had.
    e["FeeType"];
    e["Fee"];
  }
}

// Two views, the first with an EMF picture and the second with a WMF picture, each 300 by 200 and
// filled with the view's pictureColor.
void WriteViews(const QString& root, std::vector<OlderView>& views) {
  const QString pictures = QDir(root).filePath(QStringLiteral("Bilder"));
  QDir().mkpath(pictures);
  views = {{QStringLiteral("Стандарт"), QStringLiteral("HALL.EMF"), 0x0000FF, {}},
           {QStringLiteral("Балкон"), QStringLiteral("balcony.wmf"), 0x00FF00, {}}};
  std::vector<QVariantMap> viewRows;
  std::vector<QVariantMap> objectRows;
  for (size_t v = 0; v < views.size(); ++v) {
    OlderView& view = views[v];
    QFile file(QDir(pictures).filePath(view.picture));
    file.open(QIODevice::WriteOnly);
    file.write(v == 0 ? EmfFilledRectangle(300, 200, view.pictureColor)
                      : WmfFilledRectangle(300, 200, view.pictureColor));
    file.close();
    // BackgroundImage is an absolute Windows path under C:\MXDATA\Bilder, which the import must
    // map into the console's picture folder.
    viewRows.push_back({{"ViewID", int(v) + 1},
                        {"ViewName", view.name},
                        {"Width", 640},
                        {"Height", 480},
                        {"BackgroundImage", QStringLiteral("C:\\MXDATA\\Bilder\\") + view.picture},
                        {"BackgroundColor", v == 0 ? qint64(0xFFFFFF) : qint64(0x8000000F)}});
    // Six seats times four objects gives 24 rows per view. For example, seat 3, object 3 in the
    // second view has XPos 120, YPos 150, Angle 45 and Shape -2.
    for (int seat = 1; seat <= 6; ++seat)
      for (int object = 0; object < 4; ++object) {
        const QVariantList values{seat,
                                  object,
                                  20,
                                  20,
                                  seat * 40,
                                  100 + int(v) * 50,
                                  object == 0 ? 0 : 45,
                                  object == 3 ? -2 : 2,
                                  qint64(0x00FF00),
                                  qint64(0xC0C0C0),
                                  1,
                                  0,
                                  qint64(0),
                                  qint64(0x8000000F)};
        view.objects.push_back(values);
        QVariantMap row{{"ViewID", int(v) + 1}};
        // Same order as values, which ExpectViews also relies on when it reads objects by index.
        const char* names[] = {"Seat",
                               "Object",
                               "XSize",
                               "YSize",
                               "XPos",
                               "YPos",
                               "Angle",
                               "Shape",
                               "ONColor",
                               "OFFColor",
                               "ONOutlineThickness",
                               "OFFOutlineThickness",
                               "ONOutlineColor",
                               "OFFOutlineColor"};
        for (int k = 0; k < 14; ++k)
          row[QLatin1String(names[k])] = values[k];
        // Colours are stored as 32-bit integers: 0x8000000F reads back negative.
        for (const char* colour : {"ONColor", "OFFColor", "ONOutlineColor", "OFFOutlineColor"})
          row[QLatin1String(colour)] = qint32(row[QLatin1String(colour)].toLongLong());
        objectRows.push_back(row);
      }
  }
  // View background colours are narrowed to qint32 as well, so 0x8000000F is written negative.
  for (QVariantMap& row : viewRows)
    row[QStringLiteral("BackgroundColor")] =
        qint32(row[QStringLiteral("BackgroundColor")].toLongLong());
  Write(root, "VRSViews.DB",
        {AutoIncField("ViewID"), AlphaField("ViewName", 32), LongField("Width"),
         LongField("Height"), AlphaField("BackgroundImage", 255), LongField("BackgroundColor")},
        viewRows, 1251);
  std::vector<WrittenField> objectFields{LongField("ViewID")};
  for (const char* name : {"Seat", "Object", "XSize", "YSize", "XPos", "YPos", "Angle"})
    objectFields.push_back(LongField(name));
  // Shape is the only short field; every other object field is a long.
  objectFields.push_back(ShortField("Shape"));
  for (const char* name : {"ONColor", "OFFColor", "ONOutlineThickness", "OFFOutlineThickness",
                           "ONOutlineColor", "OFFOutlineColor"})
    objectFields.push_back(LongField(name));
  Write(root, "VRSObjects.DB", objectFields, objectRows, 1251);
}

// Two lines per database, its name then its folder. The older list uses an absolute Windows path,
// the newer one a leading backslash and the folder name.
void WriteList(const QString& root, const std::vector<OlderDatabase>& databases, bool oldList) {
  QStringList lines;
  for (const OlderDatabase& db : databases)
    lines << db.name
          << (oldList ? QStringLiteral("C:\\Documents and Settings\\Operator\\Application "
                                       "Data\\Murmex\\MXDB\\") +
                            db.folder
                      : u'\\' + db.folder);
  QFile file(
      QDir(root).filePath(oldList ? QStringLiteral("mxdbconf") : QStringLiteral("mxdbconf2")));
  file.open(QIODevice::WriteOnly);
  // Encoded as windows-1251 with CRLF after every line, including the last.
  QStringEncoder ansi("windows-1251");
  file.write(ansi.encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
}

}  // namespace

// oldList chooses which list file is written, mxdbconf or mxdbconf2.
OlderRoot WriteOlderRoot(const QString& dir, bool oldList) {
  OlderRoot root;
  root.dir = dir;
  // Two databases with code pages 866 and 1251 and 40 and 500 delegates; only the 1251 one gets
  // refused rows.
  root.databases = {
      {QStringLiteral("Совет"), QStringLiteral("DB_Standard"), 866, 40, false, true, {}, 0},
      {QStringLiteral("Ассамблея"), QStringLiteral("DB_1"), 1251, 500, true, true, {}, 0}};
  for (OlderDatabase& db : root.databases)
    WriteDatabase(dir, db);
  WriteViews(dir, root.views);
  WriteList(dir, root.databases, oldList);
  return root;
}

// One database in code page 866 with the given number of delegates, a newer list and no view
// tables.
OlderRoot WriteOlderRegister(const QString& dir, int delegates) {
  OlderRoot root;
  root.dir = dir;
  root.databases = {
      {QStringLiteral("Регистр"), QStringLiteral("DB_1"), 866, delegates, true, false, {}, 0}};
  WriteDatabase(dir, root.databases[0]);
  WriteList(dir, root.databases, false);
  return root;
}

}  // namespace murmex::test

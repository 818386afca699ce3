/*
 * Runs the command-line import of an older installation. It parses the options and checks the
 * source folder, the profile and the optional registry export. It opens the settings, database
 * catalog and seating views of the chosen data root, then plans the import and prints the plan.
 * Unless --dry-run is given, it applies the plan and then the registry settings. A refusal returns
 * kImportBadInput; a finished run returns kImportDoneWithRefusals when the plan has refused rows
 * or unreadable tables.
 */
#include "legacy/import_legacy_command.h"

#include "common/command_line.h"
#include "common/string_table.h"
#include "legacy/legacy_import.h"
#include "legacy/legacy_report.h"
#include "rules/display/seating_view_tables.h"
#include "settings/console_profile.h"
#include "settings/data_root.h"
#include "settings/registry_export.h"
#include "settings/settings_store.h"
#include "storage/database_catalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace murmex {
namespace {

constexpr int kDefaultViewName = 6220;

// Parsing and the help text both use this list, so they show the same options: profile and
// registry take a value, while dry-run is a bare flag.
QList<CommandLineOption> Options() {
  return {
      {QStringLiteral("profile"), QStringLiteral("DIR"), Str(23274)},
      {QStringLiteral("dry-run"), QString(), Str(23275)},
      {QStringLiteral("registry"), QStringLiteral("FILE"), Str(23276)},
  };
}

// An empty profile opens the default settings store; any other profile opens the settings file
// inside that profile folder.
std::unique_ptr<SettingsStore> OpenSettings(const QString& profile) {
  if (profile.isEmpty())
    return SettingsStore::OpenDefault();
  return SettingsStore::OpenFile(ProfileSettingsFile(profile));
}

}  // namespace

int RunImportLegacyCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
  const QString program = QStringLiteral("murmex-import-legacy");
  const CommandLine line = ParseCommandLine(args, Options());
  switch (line.request) {
    case CommandLine::Request::Help:
      out << CommandLineHelp(
          QStringLiteral("murmex-import-legacy SOURCE_DIR [--profile DIR] [--dry-run] "
                         "[--registry FILE]"),
          Str(23273), Options());
      return kImportDone;
    case CommandLine::Request::Version:
      out << VersionLine(program) << Qt::endl;
      return kImportDone;
    case CommandLine::Request::Refused:
      err << program << ": " << line.error << Qt::endl;
      return kImportBadInput;
    case CommandLine::Request::Run:
      break;
  }
  if (line.positional.size() != 1) {
    err << program << ": " << Str(23277) << Qt::endl;
    return kImportBadInput;
  }
  // An option given with an empty value is refused rather than taken as absent. An empty profile
  // would otherwise quietly fall back to the environment's profile.
  for (const QString& name : {QStringLiteral("profile"), QStringLiteral("registry")})
    if (line.IsSet(name) && line.values.value(name).isEmpty()) {
      err << program << ": " << Str(23281).arg(name) << Qt::endl;
      return kImportBadInput;
    }
  const QString source = line.positional[0];
  if (!QFileInfo(source).isDir()) {
    err << program << ": " << Str(23278).arg(source) << Qt::endl;
    return kImportBadInput;
  }
  const bool dryRun = line.IsSet(QStringLiteral("dry-run"));
  // A given profile is made absolute. With none, the profile comes from the environment, and if
  // that is empty too, the data root is looked up instead of derived from the profile.
  QString profile = line.values.value(QStringLiteral("profile"));
  if (profile.isEmpty())
    profile = ConsoleProfileFromEnvironment();
  else
    profile = QDir(profile).absolutePath();

  std::optional<RegistrySettings> registry;
  if (line.IsSet(QStringLiteral("registry"))) {
    QString error;
    registry = ReadRegistryExportFile(line.values.value(QStringLiteral("registry")), &error);
    if (!registry) {
      err << program << ": " << FormatTextArgs(Str(23252), {error}) << Qt::endl;
      return kImportBadInput;
    }
  }

  std::unique_ptr<SettingsStore> settings = OpenSettings(profile);
  const QString dataRoot = profile.isEmpty() ? LookUpDataRoot() : DataRootFromBase(profile);
  DatabaseCatalog catalog(dataRoot);
  SeatingViewTables views;
  std::vector<SeatingViewEntry> viewList;
  // A real run needs a writable settings store and a started catalog. A dry run writes nothing, so
  // it only loads an existing database list, when there is one, so the plan can pick names that
  // list does not use.
  if (!dryRun) {
    if (!settings->IsWritable() || !catalog.Startup(*settings, nullptr)) {
      err << program << ": " << Str(23279).arg(dataRoot) << Qt::endl;
      return kImportBadInput;
    }
  } else if (QFileInfo::exists(QDir(dataRoot).filePath(DatabaseCatalog::ListFileName()))) {
    catalog.UseList(
        DatabaseCatalog::LoadListFile(QDir(dataRoot).filePath(DatabaseCatalog::ListFileName())), 0);
  }
  // View tables are opened for a real run only. In a dry run the plan gets no view tables, so
  // planned view names are not checked against existing ones.
  const bool viewsOpen =
      !dryRun ? views.Startup(dataRoot, Str(kDefaultViewName), viewList, 0) : false;

  const LegacyImportPlan plan = PlanLegacyImport(source, catalog, viewsOpen ? &views : nullptr);
  if (!plan.error.isEmpty()) {
    err << program << ": " << plan.error << Qt::endl;
    return kImportBadInput;
  }
  out << LegacyPlanText(plan);
  // A plan with views cannot be applied when the view tables failed to open. The plan has already
  // been printed, so the output still shows what was found.
  if (!plan.views.views.empty() && !dryRun && !viewsOpen) {
    err << program << ": " << Str(23280).arg(dataRoot) << Qt::endl;
    return kImportBadInput;
  }
  if (registry) {
    out << RegistrySettingsText(*registry);
  }
  if (!dryRun) {
    const LegacyImportResult result = ApplyLegacyImport(plan, catalog, &views);
    if (!result.ok) {
      err << program << ": " << result.error << Qt::endl;
      return kImportBadInput;
    }
    // Registry settings are written only after the databases and views came over, so a failed
    // import leaves the settings untouched.
    if (registry)
      ApplyRegistrySettings(*registry, *settings);
    out << FormatTextArgs(Str(23224), {QString::number(result.databases.size()),
                                       QString::number(result.views.size()),
                                       QString::number(plan.refusals.size())})
        << Qt::endl;
  }
  return plan.HasProblems() ? kImportDoneWithRefusals : kImportDone;
}

}  // namespace murmex

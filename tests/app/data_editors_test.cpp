#include "app/data_editors_adapter.h"
#include "data/database_catalog.h"
#include "data/editors/edit_delegate_form.h"
#include "data/editors/edit_seating_form.h"
#include "data/editors/manage_database_form.h"
#include "data/tdm1.h"
#include "main_form_fixture.h"

#include <QAction>
#include <QListWidget>
#include <QTimer>

namespace murmex::testing {
namespace {

QAction* Menu(TMainForm& form, MainCommand command) {
  return form.Commands().Actions(command).front();
}

TEST_F(MainFormTest, SeatingCommandShowsAndHidesTheEditorBehindItsPassword) {
  CreateForm();
  QAction* seating = Menu(*form, MainCommand::SeatingList);
  ASSERT_TRUE(seating->isEnabled());
  TEditSeatingForm& editor = form->Editors()->Seating();
  seating->trigger();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(seating->isChecked());
  seating->trigger();
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(seating->isChecked());

  form->Program().PasswordRequired = true;
  form->Program().ProtectSeatingTable = true;
  seating->trigger();  // the password prompt is cancelled
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(seating->isChecked());

  form->Commands().SetVoteMode(true);
  EXPECT_FALSE(seating->isEnabled());
}

TEST_F(MainFormTest, RegisterCommandShowsTheRegisterBehindItsPassword) {
  CreateForm();
  QAction* reg = Menu(*form, MainCommand::DelegateList);
  ASSERT_TRUE(reg->isEnabled());
  TEditDelegateForm& editor = form->Editors()->Register();
  form->Program().PasswordRequired = true;
  form->Program().ProtectDelegateDatabase = true;
  reg->trigger();
  EXPECT_FALSE(editor.isVisible());
  form->Program().ProtectDelegateDatabase = false;
  reg->trigger();
  EXPECT_TRUE(editor.isVisible());
  EXPECT_TRUE(reg->isChecked());
  editor.close();
  EXPECT_FALSE(reg->isChecked());
}

TEST_F(MainFormTest, DatabaseManagerClosesTheTablesAndOpensTheChosenDatabase) {
  CreateForm();
  ASSERT_TRUE(form->Catalog().AddDatabase(QStringLiteral("Второй")));
  QAction* manage = Menu(*form, MainCommand::ManageDatabase);
  ASSERT_TRUE(manage->isEnabled());
  TEditDelegateForm& reg = form->Editors()->Register();
  Menu(*form, MainCommand::DelegateList)->trigger();
  ASSERT_TRUE(reg.isVisible());
  TManageDatabaseForm& manager = form->Editors()->DatabaseManager();
  bool hiddenAndClosed = false;
  QTimer::singleShot(0, [&] {
    hiddenAndClosed = !reg.isVisible() && !form->DataModule().TablesOpen();
    EXPECT_EQ(manager.AvailableDatabasesListBox()->item(0)->text(),
              form->Catalog().Name(0) + " (*)");
    manager.AvailableDatabasesListBox()->setCurrentRow(1);
    manager.accept();
  });
  manage->trigger();
  EXPECT_TRUE(hiddenAndClosed);
  EXPECT_TRUE(reg.isVisible());
  EXPECT_TRUE(form->DataModule().TablesOpen());
  EXPECT_EQ(form->DataModule().DatabaseDirectory(), form->Catalog().Directory(1));
  EXPECT_EQ(form->StatusPanelText(3), "Второй");

  form->SetConferenceState(1);
  EXPECT_FALSE(manage->isEnabled());
  form->SetConferenceState(0);
}

}  // namespace
}  // namespace murmex::testing

#include "app/data_editors_adapter.h"
#include "data/editors/edit_delegate_form.h"
#include "data/editors/edit_seating_form.h"
#include "main_form_fixture.h"

#include <QAction>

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

}  // namespace
}  // namespace murmex::testing

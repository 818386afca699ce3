#pragma once

#include <QDialog>

class QProgressBar;

namespace murmex {

// Progress of a long walk over the tables. The caller creates it, shows it, steps it once per
// item and closes and frees it. While it is shown, OpenProgressBarForm() points to it, so a
// routine deep inside the walk can step it.
class TProgressBarForm : public QDialog {
  Q_OBJECT

 public:
  // Range 0 to maximum, step 1; caption string 12800 until the caller sets another.
  explicit TProgressBarForm(QWidget* owner = nullptr, int maximum = 100);
  ~TProgressBarForm() override;

  void SetMaximum(int maximum);
  void StepIt();
  int Position() const;
  QProgressBar* ProgressBar() const { return bar_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QProgressBar* bar_;
};

// The progress window that is shown now, or nullptr.
TProgressBarForm* OpenProgressBarForm();

// Steps the open progress window, if there is one.
void StepOpenProgressBar();

}  // namespace murmex

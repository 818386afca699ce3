#pragma once

#include "rules/display/seat_look.h"
#include "rules/display/seating_view_editor_model.h"
#include "rules/display/seating_view_renderer.h"
#include "rules/display/seating_view_tables.h"

#include <QDialog>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace murmex {

class SettingsStore;
class TEditVRSeatingToolbarForm;
class VrsEditorDialogs;

// The drawing area of the editor: the view as the public display would draw it, with the
// editor's rules (vote objects independent, as-Yes objects hidden).
class VrsEditorCanvas : public QWidget {
  Q_OBJECT

 public:
  VrsEditorCanvas(VrsEditorModel& model, QWidget* parent);

  VrsBackground background;
  quint32 shownSeat = 0;
  bool blinkPhase = false;

 signals:
  void DoubleClicked();
  void Resized();
  // A seat was clicked (its number).
  void SeatClicked(quint32 number);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  VrsEditorModel& model_;
};

// The seating view editor's drawing window. It owns the seats being edited and the tool window
// beside it; the view tables and the main window's view list belong to the caller. With
// settings it keeps its place and the colour dialog's custom colours there.
class TEditVRSeatingForm : public QDialog {
  Q_OBJECT

 public:
  TEditVRSeatingForm(SeatingViewTables& dm, std::vector<SeatingViewEntry>& views,
                     int selectedViewId, VrsEditorDialogs& dialogs,
                     SettingsStore* settings = nullptr, QWidget* owner = nullptr);
  ~TEditVRSeatingForm() override;

  VrsEditorModel& Model() { return model_; }
  VrsEditorCanvas* Canvas() const { return canvas_; }
  TEditVRSeatingToolbarForm* Tools() const { return tools_.get(); }

  // The 500 ms tick: every second tick flips the blink phase and redraws.
  void BlinkTick();
  // Centres the seats in the drawing area and redraws.
  void CenterSeats();
  // Sizes the window so that its drawing area is size (raised to the size rule).
  void SetDrawingAreaSize(const QSize& size);
  // The smallest drawing area the seats and the picture allow.
  void UpdateSizeRule();

  // Every way out (Close, the close box, Escape in either window) offers to save first;
  // Cancel, or a save that failed, keeps the editor open.
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowTools();
  void DrawingAreaResized();
  // Keeps the editor's place for the next time, unless its title bar is on no screen.
  void StorePlace();

  VrsEditorModel model_;
  VrsEditorCanvas* canvas_;
  VrsBlinkClock blink_;
  SettingsStore* settings_;
  std::unique_ptr<TEditVRSeatingToolbarForm> tools_;
  bool toolsShown_ = false;
  bool placeStored_ = false;
  bool placed_ = false;
};

}  // namespace murmex

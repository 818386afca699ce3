#pragma once

// SeatingViewTables is the data module older documents call TDM2; SeatingViewEntry is their
// vrsviews.

#include "rules/display/seat_object.h"
#include "storage/db_connection.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace murmex {

// An entry of the list of seating views, kept in name order by the main window.
struct SeatingViewEntry {
  qint32 ViewID = 0;
  QString ViewName;
};

// The record of one view: its name, the drawing area it was saved in (0 x 0 = never saved), the
// background picture's full path (empty = none) and the background colour.
struct SeatingViewRecord {
  qint32 viewId = 0;
  QString viewName;
  int width = 0;
  int height = 0;
  QString backgroundImage;
  quint32 backgroundColor = 0xFFFFFF;
};

// The seating views and their objects (four records per seat: Present, Yes, No, Abstain), kept
// in one file in the data root so that every delegate database shares them. One view is current
// at any time; its objects are the ones loaded and saved.
class SeatingViewTables {
 public:
  static QString FileName();  // "vrsviews.db"
  static constexpr int kViewNameLength = 32;
  static constexpr int kSchemaVersion = 1;

  // Opens (creating when missing) the views file in dataRoot, exclusively. A database error
  // leaves it closed and answers false.
  bool OpenViewTables(const QString& dataRoot);
  void CloseViewTables();
  bool IsOpen() const { return db_.IsOpen(); }
  // The views file's connection, where the fault suites make it refuse writes.
  DbConnection& Connection() { return db_; }

  // Start-up: opens the tables, creates the default view defaultName when there is none, and
  // reads the list with wantedId current. False when the tables cannot be opened.
  bool Startup(const QString& dataRoot, const QString& defaultName,
               std::vector<SeatingViewEntry>& list, int wantedId);

  // Refills list with every view in name order. The view wantedId becomes current (true); when
  // there is none, the first view does, and the answer is wantedId < 0.
  bool ReadViewList(std::vector<SeatingViewEntry>& list, int wantedId);
  // Makes view id current and answers id; when there is none, the first view becomes current and
  // the answer is 0.
  int SelectView(int id);
  int CurrentViewId() const { return currentId_; }
  std::optional<SeatingViewRecord> CurrentView();

  // Inserts a view named name (1 ... 32 characters); with copyCurrent it takes the current view's
  // size, picture, colour and objects. The new view becomes current. Answers its id, 0 when the
  // name is refused or the write failed (nothing is stored then).
  [[nodiscard]] int CreateView(const QString& name, bool copyCurrent);
  // Deletes the current view with its objects; afterwards no view is current.
  [[nodiscard]] bool DeleteCurrentView();
  // Writes size, picture and colour of the current view (not its name).
  [[nodiscard]] bool WriteCurrentView(const SeatingViewRecord& record);
  [[nodiscard]] bool RenameCurrentView(const QString& name);
  // Saves the current view as the editor shows it: its size, picture and colour with every seat
  // (see SaveSeats), in one transaction, so that a failed write keeps the whole view as it was.
  [[nodiscard]] bool SaveCurrentView(
      const SeatingViewRecord& record, const VrsSeatMap& seats,
      const std::function<void(int, int)>& progress = std::function<void(int, int)>());

  // Replaces the contents of seats with the current view's seats (created in editorMode). The
  // records are read by seat and object; a seat's missing records keep the defaults, and a value
  // a setter refuses keeps the default of that field.
  bool LoadSeats(VrsSeatMap& seats, bool editorMode);
  // Replaces every object record of the current view with four records per seat, ascending by
  // seat number, in one transaction: a failed write keeps the view as it was. progress is called
  // after each seat with (seats written, seat count).
  [[nodiscard]] bool SaveSeats(
      const VrsSeatMap& seats,
      const std::function<void(int, int)>& progress = std::function<void(int, int)>());

 private:
  bool CreateTables();
  bool CopyObjects(qint32 fromId, qint32 toId);
  qint32 FirstViewId();
  bool ViewExists(qint32 id);

  DbConnection db_;
  qint32 currentId_ = 0;
};

}  // namespace murmex

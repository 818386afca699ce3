// The display window offscreen over its own display state and a fresh settings file.
#include "windows/display/display_form.h"
#include "common/string_table.h"
#include "rules/display/seating_view_demo_hall.h"
#include "settings/settings_store.h"
#include "windows/display/display_row_model.h"
#include "windows/display/seating_paint_box.h"
#include "windows/display/vote_meter.h"

#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace murmex {
namespace {

// Relative luminance and contrast ratio as the web's accessibility guidelines define them.
double Luminance(const QColor& color) {
  // Linearises one sRGB channel given in 0..1: values up to 0.04045 are scaled straight down by
  // 12.92, the rest follow the 2.4 power curve, so 0.5 becomes about 0.214.
  const auto channel = [](double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  // Green weighs most and blue least, so white gives 1.0 and black 0.0.
  return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) +
         0.0722 * channel(color.blueF());
}
// The lighter luminance goes over the darker, each raised by 0.05, so the ratio runs from 1 for
// equal colours to 21 for black on white (1.05 / 0.05).
double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Each test gets its own temporary directory, a settings file inside it, two empty list mirrors
// and a display state; the form is built only when a test calls Create or its own builder, so a
// test can write settings before the form reads them.
class DisplayFormTest : public ::testing::Test {
 protected:
  // The two list mirrors are attached to the state before the form is constructed over that state,
  // and the form is shown so that layout and visibility checks see real geometry.
  void Create() {
    state.SetRowSource(DisplayList::Speaker, &speakers);
    state.SetRowSource(DisplayList::Reply, &replies);
    form = std::make_unique<TDisplayForm>(state, *settings);
    form->show();
  }
  // Both switches are needed for the reply grid to appear: the reply-settings test shows that the
  // reply function alone brings up only the reply count.
  void ShowReplies() {
    state.SetReplyFunction(true);
    state.SetShowReplyList(true);
  }
  // Members initialise in declaration order, so the directory exists before the settings
  // initialiser builds a path inside it.
  QTemporaryDir dir;
  // The file starts out absent, so each test begins with no stored look, place or column widths.
  std::unique_ptr<SettingsStore> settings =
      SettingsStore::OpenFile(dir.filePath(QStringLiteral("settings.ini")));
  ListMirror speakers;
  ListMirror replies;
  DisplayState state;
  // Declared last, so it is destroyed first, before the state and the mirrors the form was built
  // over.
  std::unique_ptr<TDisplayForm> form;
};

TEST_F(DisplayFormTest, FirstStartCreatesTheLookWithItsDefaults) {
  Create();
  for (const char* name :
       {"DisplaySLPHeaderBackgroundColor", "DisplaySLPListFontName", "DisplaySLPFooterFontIsBold",
        "DisplaySLPAutomaticColumnWidth", "DisplayVHPYesColor", "DisplayVHPVoteWeightFontName",
        "DisplayVTPFontColor", "DisplayVSPBackgroundColor", "DisplayWPGoodbuyImage",
        "DisplayWPRollCallFontIsBold", "DisplayFormWidth", "DisplayFormHeight"})
    EXPECT_TRUE(settings->Contains(QLatin1String(name))) << name;
  // The header band is stored as the kButtonFaceColor marker rather than a fixed colour; ToColor
  // turns that marker into the palette's Button colour, as the colour test checks.
  EXPECT_EQ(static_cast<std::uint32_t>(
                settings->ReadIntSetting(QStringLiteral("DisplaySLPHeaderBackgroundColor"), 0)),
            kButtonFaceColor);
  // 0x0000B0 read with red in the low byte is red 0xB0, green 0 and blue 0, which is the dark red
  // checked on the no-vote heading below.
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("DisplayVHPNoColor"), 0), 0x0000B0);
  // Arial bold black on white with button-face bands.
  QLabel* caption = form->Label("MatterLabelCaption");
  EXPECT_TRUE(caption->font().bold());
  EXPECT_EQ(caption->font().family(), QStringLiteral("Arial"));
  EXPECT_EQ(caption->palette().color(QPalette::WindowText), QColor(Qt::black));
  EXPECT_EQ(caption->parentWidget()->palette().color(QPalette::Window),
            form->palette().color(QPalette::Button));
  EXPECT_EQ(form->Label("NoVoteHeaderLabel")->palette().color(QPalette::WindowText),
            QColor(0xB0, 0, 0));  // 0x0000B0 is dark red in the stored layout
  // The title comes from the string table by number, so the check follows whatever text entry 3000
  // holds.
  EXPECT_EQ(form->windowTitle(), Str(3000));
  EXPECT_EQ(form->PageIndex(), 3);  // the welcome page
  // No stored size yet, so the window opens at its designed size.
  EXPECT_EQ(form->size(), QSize(TDisplayForm::kDesignWidth, TDisplayForm::kDesignHeight));
}

// Every text of the default look against what it is drawn on meets 4.5:1: the labels on their
// bands and panels, the grids' cells and heading rows.
TEST_F(DisplayFormTest, EveryTextOfTheDefaultLookIsReadable) {
  Create();
  // Yellow on the button face must fail the 4.5:1 threshold, which proves the helpers can reject a
  // pair before they are trusted to pass the others.
  EXPECT_LT(Contrast(QColor(Qt::yellow), form->palette().color(QPalette::Button)), 4.5)
      << "the check itself tells a bad pair";
  // The picture label carries no text, and labels hidden on the current page are not seen, so both
  // are skipped.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    if (label->objectName() == QLatin1String("GreetingsImage") || !label->isVisibleTo(form.get()))
      continue;
    // A label that fills its own background (the decision line) is its own band.
    const QWidget* band = label;
    // The text is seen against the nearest widget that paints its own background, so the walk
    // climbs parents until one has autoFillBackground set.
    while (band != nullptr && !band->autoFillBackground())
      band = band->parentWidget();
    // ASSERT stops the test here so that a label with no painted ancestor never dereferences a
    // null band.
    ASSERT_NE(band, nullptr) << label->objectName().toStdString();
    EXPECT_GE(Contrast(label->palette().color(QPalette::WindowText),
                       band->palette().color(QPalette::Window)),
              4.5)
        << label->objectName().toStdString() << " on " << band->objectName().toStdString();
  }
  const QPalette& p = form->palette();
  const speakerlistproperty s = form->GetSpeakerListProperty();
  const voteheaderproperty v = form->GetVoteHeaderProperty();
  // Grid cells and headings are painted from the stored look rather than from label palettes, so
  // their colour pairs come from the speaker-list and vote-header records.
  const struct {
    const char* what;
    StoredColor text;
    StoredColor background;
  } grids[] = {
      {"speaker and reply cells", s.ListFontColor, s.ListBackgroundColor},
      {"speaker and reply headings", s.FixedRowColumnFontColor, s.FixedRowColumnBackgroundColor},
      {"vote cells", v.TableFontColor, v.TableBackgroundColor},
      {"vote headings", v.TableFixedRowColumnFontColor, v.TableFixedRowColumnBackgroundColor},
  };
  // ToColor resolves the button-face marker against the form's palette, so a marker stored in a
  // record is compared as the colour actually drawn.
  for (const auto& pair : grids)
    EXPECT_GE(Contrast(ToColor(pair.text, p), ToColor(pair.background, p)), 4.5) << pair.what;
}

// Nothing stored: the display opens clear of the console, on another screen when there is one;
// a place on a screen that is gone, or that is unplugged while shown, gives way to one on a
// screen that exists, and that is what is stored.
TEST_F(DisplayFormTest, OpensAtItsPlaceOnAScreenThatExists) {
  // Two fake screens side by side: a is 1280x800 at the origin, and b starts where a ends, at x
  // 1280.
  const QRect a(0, 0, 1280, 800);
  const QRect b(1280, 0, 1920, 1080);
  QList<QRect> screens{a};
  QWidget console;
  // The console takes the top-left 1000x700 of screen a, so the display must keep clear of its top
  // edge.
  console.setGeometry(0, 0, 1000, 700);  // its menu bar along the top
  // Each build injects the console and a screen-area provider, so placement depends only on the
  // screens list and not on the machine's real monitors.
  const auto make = [&] {
    state.SetRowSource(DisplayList::Speaker, &speakers);
    state.SetRowSource(DisplayList::Reply, &replies);
    form = std::make_unique<TDisplayForm>(state, *settings);
    form->SetConsoleWindow(&console);
    // The provider ignores the QScreen it is given and returns the current contents of screens, so
    // reassigning that list changes what the next build or ScreenRemoved call sees.
    form->SetScreenAreas([&screens](QScreen*) { return screens; });
    form->ShowDisplay();
  };
  make();
  EXPECT_TRUE(a.contains(form->geometry())) << form->geometry().x();
  // Nothing is stored yet, so the window is placed at least 100 pixels below the console's top
  // edge.
  EXPECT_GE(form->geometry().top(), console.geometry().top() + 100);
  EXPECT_EQ(form->size(), QSize(TDisplayForm::kDesignWidth, TDisplayForm::kDesignHeight));
  form->hide();
  // Hiding stores the placement, so the top read back equals the window's top.
  EXPECT_EQ(settings->ReadIntSetting(QStringLiteral("DisplayFormTop"), -1), form->geometry().top());

  // A second screen: the hall's.
  form.reset();
  // A fresh file drops the place stored above, so the second screen is chosen from a clean start.
  settings = SettingsStore::OpenFile(dir.filePath(QStringLiteral("second.ini")));
  screens = {a, b};
  make();
  EXPECT_TRUE(b.contains(form->geometry()));
  const QPoint onB = form->geometry().topLeft();
  form->hide();

  // Stored on the second screen, which is not there at the next start.
  screens = {a};
  make();
  EXPECT_TRUE(a.contains(form->geometry()));
  form->hide();

  // Shown on the second screen, which is then unplugged.
  settings->WriteIntSetting(QStringLiteral("DisplayFormLeft"), onB.x());
  settings->WriteIntSetting(QStringLiteral("DisplayFormTop"), onB.y());
  screens = {a, b};
  make();
  // A stored place on a screen that exists is restored exactly, which is required before the
  // unplug step can mean anything.
  ASSERT_EQ(form->geometry().topLeft(), onB);
  screens = {a};
  // Called directly with a null screen, which works because the provider ignores its argument.
  form->ScreenRemoved(nullptr);
  EXPECT_TRUE(a.contains(form->geometry()));
  // The fallback place is written to the settings as well as applied to the window.
  EXPECT_TRUE(a.contains(QPoint(settings->ReadIntSetting(QStringLiteral("DisplayFormLeft"), -1),
                                settings->ReadIntSetting(QStringLiteral("DisplayFormTop"), -1))));
}

// At the designed size a matter is cut only when the band has no room left for it: the whole
// text where it fits, else an ellipsis with little room to spare.
TEST_F(DisplayFormTest, TheVoteMatterUsesTheBandUpToTheTime) {
  Create();
  // The time is set so that the time caption is present in the band the matter must not overrun.
  state.SetVoteTime(120);
  QLabel* matter = form->Label("VoteHeaderVoteMatterLabel");
  state.SetVoteMatter(QStringLiteral("О благоустройстве парка"));
  EXPECT_EQ(matter->text(), QStringLiteral("О благоустройстве парка")) << matter->width();
  state.SetVoteMatter(QStringLiteral("О благоустройстве территории городского парка и набережной"));
  // U+2026 is the single-character ellipsis the form appends to a cut text.
  ASSERT_TRUE(matter->text().endsWith(QChar(0x2026)));
  const int used = matter->fontMetrics().horizontalAdvance(matter->text());
  // The spare room must be less than three average characters: the drawn width plus three average
  // character widths must reach the label's width.
  EXPECT_GE(used + 3 * matter->fontMetrics().averageCharWidth(), matter->width());
  // Nothing overlaps the time caption.
  EXPECT_LT(matter->geometry().right(), form->Label("VoteHeaderLabel6")->geometry().left());
}

TEST_F(DisplayFormTest, ColourValuesAreStoredAsBlueGreenRed) {
  // Stored colours keep red in the low byte: 0x00FF8040 is red 0x40, green 0x80 and blue 0xFF, and
  // the conversion works the same way back.
  EXPECT_EQ(ToColor(0x00FF8040u, QPalette()), QColor(0x40, 0x80, 0xFF));
  EXPECT_EQ(ToStoredColor(QColor(0x40, 0x80, 0xFF)), 0x00FF8040u);
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  // The marker does not decode as bytes; it becomes whatever the given palette holds for Button,
  // here (1, 2, 3).
  EXPECT_EQ(ToColor(kButtonFaceColor, palette), QColor(1, 2, 3));
}

TEST_F(DisplayFormTest, AutomaticColumnsInAThousandPixelWindow) {
  Create();
  ShowReplies();
  // Replies are on, so the 1000-pixel width splits into two grids of 500 each.
  form->resize(1000, TDisplayForm::kDesignHeight);
  for (DisplayList list : {DisplayList::Speaker, DisplayList::Reply}) {
    QTableView* grid = form->Grid(list);
    EXPECT_EQ(grid->width(), 500);
    // In automatic mode the heading column is 30 wide and the three columns 154 each, so 30 + 3 ×
    // 154 = 492 of the 500 pixels go to columns.
    EXPECT_EQ(grid->verticalHeader()->width(), 30);
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(grid->columnWidth(column), 154) << column;
  }
  EXPECT_EQ(form->Grid(DisplayList::Reply)->x(), 500);
  // Grids end 4 pixels above the footer band.
  QTableView* speakersGrid = form->Grid(DisplayList::Speaker);
  // bottom() is the grid's last pixel row, so adding 1 gives the first row below it, and adding 4
  // more must land on the footer panel's top.
  EXPECT_EQ(speakersGrid->geometry().bottom() + 1 + 4,
            form->findChild<QWidget*>(QStringLiteral("SpeakerQueueFooterPanel"))->y());
}

TEST_F(DisplayFormTest, ManualColumnsStartAtFiftyAndADragKeepsEveryWidth) {
  // Manual mode is written before Create so the form reads it when it is constructed.
  settings->WriteBoolSetting(QStringLiteral("DisplaySLPAutomaticColumnWidth"), false);
  Create();
  QTableView* grid = form->Grid(DisplayList::Speaker);
  EXPECT_EQ(grid->verticalHeader()->width(), 50);
  for (int column = 0; column < 3; ++column)
    EXPECT_EQ(grid->columnWidth(column), 50);
  // Keys are numbered one above the section: key 0 holds the heading column's width, and keys 1 to
  // 3 hold columns 0 to 2, so dragging section 1 changes key 2.
  for (int n = 0; n <= 3; ++n)
    EXPECT_EQ(settings->ReadIntIfPresent(QStringLiteral("DisplaySLColumnWidth_%1").arg(n)), 50);

  grid->horizontalHeader()->resizeSection(1, 140);
  EXPECT_EQ(settings->ReadIntIfPresent(QStringLiteral("DisplaySLColumnWidth_2")), 140);
  EXPECT_EQ(settings->ReadIntIfPresent(QStringLiteral("DisplaySLColumnWidth_0")), 50);
  // The reply grid keeps its own keys, so a drag on the speaker grid leaves them at 50.
  EXPECT_EQ(settings->ReadIntIfPresent(QStringLiteral("DisplayRLColumnWidth_2")), 50);
  // The next resize reads the stored widths back.
  form->resize(900, 400);
  EXPECT_EQ(grid->columnWidth(1), 140);
}

TEST_F(DisplayFormTest, ReplyGridCaptionAndCountFollowTheReplySettings) {
  Create();
  form->resize(1000, 400);
  // isHidden checks the widget's own hidden flag, so a grid counts as shown only when the form has
  // not hidden it.
  const auto replyShown = [this] { return !form->Grid(DisplayList::Reply)->isHidden(); };
  const auto countShown = [this] {
    return !form->Label("QueueHeaderLabel2")->isHidden() &&
           !form->Label("NumberOfReplicatesLabel")->isHidden();
  };
  EXPECT_FALSE(replyShown());
  EXPECT_FALSE(countShown());
  EXPECT_EQ(form->Grid(DisplayList::Speaker)->width(), 1000);
  // The reply function alone shows the reply caption and count; the speaker grid still takes the
  // full width.
  state.SetReplyFunction(true);
  EXPECT_FALSE(replyShown());
  EXPECT_TRUE(countShown());
  EXPECT_EQ(form->Grid(DisplayList::Speaker)->width(), 1000);
  // Showing the reply list splits the width, so the speaker grid drops from 1000 to 500.
  state.SetShowReplyList(true);
  EXPECT_TRUE(replyShown());
  EXPECT_EQ(form->Grid(DisplayList::Speaker)->width(), 500);
}

TEST_F(DisplayFormTest, ListRowsAndCountsComeFromTheMirror) {
  Create();
  state.ShowPage(DisplayPage::SpeakerQueue);
  state.SetListCount(DisplayList::Speaker, 0);
  QTableView* grid = form->Grid(DisplayList::Speaker);
  // An empty list leaves no data rows, but the heading row stays visible.
  EXPECT_EQ(grid->model()->rowCount(), 0);  // the heading alone
  EXPECT_FALSE(grid->horizontalHeader()->isHidden());
  EXPECT_EQ(form->Label("NumberOfSpeakersInQueueLabel")->text(), QStringLiteral("0"));
  EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal), Str(3451));

  // The grid shows the row once the mirror has been filled, the filled rows published and the
  // count set.
  speakers.Fill({showdelegateintable::Make("Иванов Иван", "Гордума", "Депутат")});
  speakers.ShowFilled();
  state.SetListCount(DisplayList::Speaker, 1);
  EXPECT_EQ(grid->model()->rowCount(), 1);
  EXPECT_EQ(grid->model()->index(0, 0).data(), QStringLiteral("Иванов Иван"));
  EXPECT_EQ(grid->model()->index(0, 2).data(), QStringLiteral("Депутат"));
  // Rows in the vertical header are numbered from 1, not from 0.
  EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical), QStringLiteral("1"));
  EXPECT_EQ(form->Label("NumberOfSpeakersInQueueLabel")->text(), QStringLiteral("1"));
}

TEST_F(DisplayFormTest, VotePagesFollowTheChoiceAndTheFigures) {
  Create();
  form->SelectVoteResultPage(1);
  // Choice 2 shows page 2 with vote sub-page 1, and choice 0 shows page 1 with sub-page 0.
  form->SelectVoteResultPage(2);
  EXPECT_EQ(form->PageIndex(), 2);
  EXPECT_EQ(form->VotePageIndex(), 1);
  form->SelectVoteResultPage(0);
  EXPECT_EQ(form->PageIndex(), 1);
  EXPECT_EQ(form->VotePageIndex(), 0);
  // An unknown choice such as 7 leaves the page where it was.
  form->SelectVoteResultPage(7);
  EXPECT_EQ(form->PageIndex(), 1);

  VoteFigures figures;
  figures.yesWeight = 2;
  figures.noWeight = 1;
  figures.totalWeight = 3;
  figures.absent = 5;
  state.SetVoteFigures(figures);
  // Percentages are taken of totalWeight and cut rather than rounded: 2 of 3 gives 66, not 67, and
  // 1 of 3 gives 33.
  EXPECT_EQ(form->Meter(0)->Percent(), 66);
  EXPECT_EQ(form->Meter(2)->Percent(), 33);
  EXPECT_EQ(form->Label("VoteHeaderYesVoteWeightLabel")->text(), QStringLiteral("2"));
  EXPECT_EQ(form->Label("SummaryYesVoteResult")->text(), QStringLiteral("2"));
  EXPECT_EQ(form->Label("TotalVoteWeightLabel")->text(), QStringLiteral("3"));
  EXPECT_EQ(form->Label("SummaryAbsentVoteResult")->text(), QStringLiteral("5"));
  state.SetVoteTime(61);
  // 61 seconds splits into 1 minute and 1 second, and both time labels show the same text.
  EXPECT_EQ(form->Label("VoteTimeLeftLabel")->text(), QStringLiteral("1 Мин 1 Сек"));
  EXPECT_EQ(form->Label("VoteShowTimeTimeLabel")->text(), QStringLiteral("1 Мин 1 Сек"));
  // Resetting the vote page sets both the meters and the weight labels back to zero.
  state.ResetVotePage();
  EXPECT_EQ(form->Meter(0)->Percent(), 0);
  EXPECT_EQ(form->Label("VoteHeaderNoVoteWeightLabel")->text(), QStringLiteral("0"));
}

TEST_F(DisplayFormTest, TheSeatingPageKeepsTheViewCentredInItsBox) {
  // The demo hall is stored in the test's directory with 40 seats, and a positive id means it was
  // stored.
  const int hall =
      StoreVrsDemoHall(dir.path(), QStringLiteral("Стандарт"), QStringLiteral("Зал"), 40);
  ASSERT_GT(hall, 0);
  SeatingViewTables dm;
  std::vector<SeatingViewEntry> views;
  // The seating tables are loaded from the same directory so that they hold the hall just stored.
  ASSERT_TRUE(dm.Startup(dir.path(), QStringLiteral("Стандарт"), views, hall));
  Create();
  form->resize(1280, 900);
  // Choice 4 brings up the seating page, so the box is laid out before it is opened.
  form->SelectVoteResultPage(4);
  SeatingPaintBox& box = form->SeatingBox();
  // Hall id 0 is refused, so opening fails even with seats given.
  EXPECT_FALSE(box.Open(dm, 0, {1, 2}));
  std::vector<quint32> seats;
  for (quint32 seat = 1; seat <= 40; ++seat)
    seats.push_back(seat);
  ASSERT_TRUE(box.Open(dm, hall, seats));

  // The midpoint of the seats' bounding box must fall within 2 pixels of the box centre on each
  // axis; the slack covers the cut to whole pixels.
  const auto centred = [&box] {
    const VrsPositionBox used = VrsSeatsPositionBox(box.Page().SeatMap());
    const int x = static_cast<int>((used.minX + used.maxX) / 2);
    const int y = static_cast<int>((used.minY + used.maxY) / 2);
    return std::abs(x - box.width() / 2) <= 2 && std::abs(y - box.height() / 2) <= 2;
  };
  EXPECT_TRUE(centred());
  // After a larger window the box grows past 1800 pixels wide, and the seats must be centred again
  // rather than keep their old offset.
  form->resize(1920, 1080);
  EXPECT_GT(box.width(), 1800);
  EXPECT_TRUE(centred());

  box.Close();
  EXPECT_FALSE(box.Page().IsOpen());
}

TEST_F(DisplayFormTest, GreetingPictureDefaultChosenAndUnreadable) {
  Create();
  // A fresh form has no picture path until LoadGreetingsImage is called.
  EXPECT_TRUE(form->GreetingPath().isEmpty());  // none until asked for
  form->LoadGreetingsImage(true);
  EXPECT_TRUE(form->GreetingPath().endsWith(QStringLiteral("DefWelc.bmp")));
  // The built-in picture is drawn as transparent.
  EXPECT_TRUE(form->GreetingTransparent());
  form->LoadGreetingsImage(false);
  EXPECT_TRUE(form->GreetingPath().endsWith(QStringLiteral("DefWelc.bmp")));

  const QString goodbye = dir.filePath(QStringLiteral("bye.bmp"));
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::darkBlue);
  ASSERT_TRUE(picture.save(goodbye, "BMP"));
  welcomeproperty look = form->GetWelcomeProperty();
  look.GoodbyeImage = goodbye;
  look.GoodbyeImageTransparent = false;
  form->SetWelcomeProperty(true, look);
  // Setting the look only records the file; the picture changes on the next load.
  EXPECT_TRUE(form->GreetingPath().endsWith(QStringLiteral("DefWelc.bmp")));  // not loaded yet
  form->LoadGreetingsImage(false);
  EXPECT_EQ(form->GreetingPath(), goodbye);
  EXPECT_FALSE(form->GreetingTransparent());
  // The look's WelcomeImage was left as read, so the welcome load still gives the built-in file.
  form->LoadGreetingsImage(true);  // the welcome picture is still the built-in one
  EXPECT_TRUE(form->GreetingPath().endsWith(QStringLiteral("DefWelc.bmp")));

  // A file that cannot be read keeps the picture shown before, and says which file it was.
  look.WelcomeImage = dir.filePath(QStringLiteral("missing.bmp"));
  form->SetWelcomeProperty(true, look);
  QStringList unreadable;
  // Connected after the look is set, so the list records only the load below.
  QObject::connect(form.get(), &TDisplayForm::GreetingUnreadable,
                   [&unreadable](const QString& path) { unreadable << path; });
  form->LoadGreetingsImage(true);
  EXPECT_EQ(unreadable, QStringList{look.WelcomeImage});
  EXPECT_TRUE(form->GreetingPath().endsWith(QStringLiteral("DefWelc.bmp")));
  // The earlier picture stays on the label, so the label is never left blank.
  EXPECT_FALSE(form->Label("GreetingsImage")->pixmap().isNull());
}

TEST_F(DisplayFormTest, SetStoresTheRecordOnlyWhenAskedTo) {
  Create();
  speakerlistproperty list = form->GetSpeakerListProperty();
  list.HeaderFontName = QStringLiteral("Times New Roman");
  list.HeaderFontIsBold = false;
  // With true as the first argument the look is applied to the labels but not written: the stored
  // header font is still Arial.
  form->SetSpeakerListProperty(true, list);
  EXPECT_FALSE(form->Label("QueueHeaderLabel1")->font().bold());
  EXPECT_EQ(settings->ReadStringSetting(QStringLiteral("DisplaySLPHeaderFontName"), QString()),
            QStringLiteral("Arial"));
  EXPECT_FALSE(form->GetSpeakerListProperty().HeaderFontIsBold);
  // With false the record is written to the settings, so the stored font becomes Times New Roman.
  form->SetSpeakerListProperty(false, list);
  EXPECT_EQ(settings->ReadStringSetting(QStringLiteral("DisplaySLPHeaderFontName"), QString()),
            QStringLiteral("Times New Roman"));
  // LoadSpeakerListProperty reads from the settings file, so it sees the written value.
  EXPECT_FALSE(form->LoadSpeakerListProperty().HeaderFontIsBold);
}

TEST_F(DisplayFormTest, PreviewFillsEveryGridWithSamples) {
  Create();
  // Preview fills the three grids with 10 sample rows each and the matter with a sample text;
  // leaving preview empties them again.
  state.EnterPreview();
  for (DisplayList list : {DisplayList::Speaker, DisplayList::Reply, DisplayList::Vote})
    EXPECT_EQ(form->Grid(list)->model()->rowCount(), 10);
  EXPECT_EQ(form->Grid(DisplayList::Vote)->model()->index(0, 0).data(), QStringLiteral("----"));
  EXPECT_EQ(form->Label("MatterLabel")->text(), QStringLiteral("Abcdefgh..."));
  state.LeavePreview();
  EXPECT_EQ(form->Grid(DisplayList::Vote)->model()->rowCount(), 0);
  EXPECT_TRUE(form->Label("MatterLabel")->text().isEmpty());
}

// On a hall screen every text is large and whole: no label reaches past its page, and a text
// too long for its place ends in an ellipsis rather than being cut.
TEST_F(DisplayFormTest, LargeScreenTextIsBigAndNeverClipped) {
  Create();
  ShowReplies();
  form->resize(1920, 1080);
  // Two hundred characters cannot fit on one line, so the matter label must end in an ellipsis.
  state.SetMatter(QString(200, u'Ж'));
  state.SetCurrentSpeakers(QStringLiteral("Иванов Иван Иванович, Петрова Анна Сергеевна"));
  state.SetVoteDescriptions(QStringLiteral("Принять в первом чтении"), QStringLiteral("Отклонить"));
  state.SetVoteTime(3599);
  EXPECT_GE(form->Label("MatterLabelCaption")->font().pixelSize(), 40);
  EXPECT_GE(form->Label("NowSpeaksLabel")->font().pixelSize(), 26);
  EXPECT_GE(form->Grid(DisplayList::Speaker)->verticalHeader()->defaultSectionSize(), 40);
  // Each label apart from the picture must lie inside its parent's rectangle unless its text is
  // empty, and text that does not wrap must fit within the label's width.
  for (QLabel* label : form->findChildren<QLabel*>()) {
    if (label->objectName() == QLatin1String("GreetingsImage"))
      continue;
    const QWidget* page = label->parentWidget();
    const QRect place = label->geometry();
    EXPECT_TRUE(page->rect().contains(place) || label->text().isEmpty())
        << label->objectName().toStdString();
    if (!label->wordWrap()) {
      EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), place.width())
          << label->objectName().toStdString();
    }
  }
  EXPECT_TRUE(form->Label("MatterLabel")->text().endsWith(QChar(0x2026)));
  // The accessible name keeps the whole matter while the shown text is cut.
  EXPECT_EQ(form->Label("MatterLabel")->accessibleName(), state.Matter());
}

}  // namespace
}  // namespace murmex

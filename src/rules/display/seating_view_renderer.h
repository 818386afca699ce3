#pragma once

#include "rules/display/seat_look.h"

#include <QImage>
#include <QSize>
#include <QString>
#include <QTransform>

class QPainter;

namespace murmex {

// The background of a seating view: its colour and at most one picture, drawn unscaled and
// centred in the drawing area.
struct VrsBackground {
  quint32 color = 0xFFFFFF;
  QImage picture;
};

// Loads a background picture by its extension (compared in upper case): BMP, PNG and JPEG files
// load; metafiles (EMF, WMF) are converted by the helper process (metafile_pictures.h); every
// other extension is refused. A refused or unreadable file answers a null image and, when error
// is given, why.
QImage LoadVrsBackgroundPicture(const QString& path, QString* error = nullptr);
bool IsVrsBackgroundPictureExtension(const QString& path);

// Draws one object with its on or off look (nothing where VrsObjectLook answers nothing).
void DrawVrsObject(QPainter& painter, const GEVrsSeat& seat, int i, bool on);

// Draws the four objects of a seat in their current state; blinking objects show blinkPhase.
void DrawVrsSeat(QPainter& painter, const GEVrsSeat& seat, bool blinkPhase);

// Draws a whole view into an area of the given size in the painter's coordinates: the background
// colour, the picture centred, then every seat in ascending seat number (only shownSeat when it
// is not 0), moved by seatShift (a hall larger than the area overflows it on both sides).
void DrawVrsView(QPainter& painter, const QSize& area, const VrsBackground& background,
                 const VrsSeatMap& seats, bool blinkPhase, quint32 shownSeat = 0,
                 QPoint seatShift = {});

// Draws a view laid out for viewSize scaled to fit target (see FitVrsView); the margins left by
// the fit get the background colour too.
void DrawVrsViewFitted(QPainter& painter, const QSize& target, const QSize& viewSize,
                       const VrsBackground& background, const VrsSeatMap& seats, bool blinkPhase,
                       QPoint seatShift = {});

// The transform that draws a view laid out for viewSize into target at the largest uniform scale
// that fits, centred (the vote dashboard's small graphic view uses it). Identity for an empty
// view size.
QTransform FitVrsView(const QSize& viewSize, const QSize& target);

}  // namespace murmex

#pragma once

#include <QImage>
#include <QString>

namespace murmex {

// A metafile background picture (EMF or WMF) drawn as an image: converted to SVG by the helper
// process, so that a file that crashes or hangs the converting libraries cannot take the console
// down, then rendered with Qt SVG at the picture's own size. Each file is converted once per run
// (again when it changes on disk); a failure is remembered as well, with its reason.
struct MetafilePicture {
  QImage image;
  QString error;  // empty when the picture was drawn
};

bool IsMetafilePicturePath(const QString& path);  // extension EMF or WMF, in any case

MetafilePicture LoadMetafilePicture(const QString& path);

// Renders SVG text at its own size on a transparent image; null when it is not SVG.
QImage RenderSvgPicture(const QByteArray& svg);

// The helper program that converts metafiles and reads older tables.
QString LegacyHelperProgram();
// Runs another program as the helper from now on (tests give one that crashes or hangs); an
// empty path goes back to the real one. Forgets the pictures converted so far.
void UseLegacyHelperProgram(const QString& program);
// How long one conversion may take before the helper is stopped.
constexpr int kMetafileTimeoutMs = 15000;

}  // namespace murmex

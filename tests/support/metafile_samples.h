#pragma once

// Small metafiles made by hand for the tests and the fuzz seeds: a picture of width x height
// pixels filled with one colour (a Windows colour value 0x00BBGGRR), without an outline.

#include <QByteArray>
#include <QtEndian>

namespace murmex::test {

inline void PutU16(QByteArray& b, quint16 v) {
  char c[2];
  qToLittleEndian(v, c);
  b.append(c, 2);
}

inline void PutU32(QByteArray& b, quint32 v) {
  char c[4];
  qToLittleEndian(v, c);
  b.append(c, 4);
}

// An enhanced metafile: header, a solid brush, the null pen, one rectangle, end of file.
inline QByteArray EmfFilledRectangle(int width, int height, quint32 color) {
  QByteArray records;
  PutU32(records, 39);  // create brush
  PutU32(records, 24);
  PutU32(records, 1);
  PutU32(records, 0);  // solid
  PutU32(records, color);
  PutU32(records, 0);
  for (quint32 object : {1u, 0x80000008u}) {  // the brush, then the stock null pen
    PutU32(records, 37);
    PutU32(records, 12);
    PutU32(records, object);
  }
  PutU32(records, 43);  // rectangle
  PutU32(records, 24);
  for (quint32 v : {0u, 0u, quint32(width), quint32(height)})
    PutU32(records, v);
  PutU32(records, 14);  // end of file
  PutU32(records, 20);
  PutU32(records, 0);
  PutU32(records, 16);
  PutU32(records, 20);

  const quint32 total = 88 + static_cast<quint32>(records.size());
  QByteArray emf;
  PutU32(emf, 1);
  PutU32(emf, 88);
  for (quint32 v : {0u, 0u, quint32(width - 1), quint32(height - 1)})  // bounds in pixels
    PutU32(emf, v);
  // Frame in hundredths of a millimetre at 96 pixels per inch.
  for (quint32 v : {0u, 0u, quint32(width * 2540 / 96), quint32(height * 2540 / 96)})
    PutU32(emf, v);
  PutU32(emf, 0x464D4520);
  PutU32(emf, 0x10000);
  PutU32(emf, total);
  PutU32(emf, 7);  // records, the header included
  PutU16(emf, 2);  // handles
  PutU16(emf, 0);
  PutU32(emf, 0);
  PutU32(emf, 0);
  PutU32(emf, 0);
  PutU32(emf, 1280);  // device size in pixels and in millimetres: 96 pixels per inch
  PutU32(emf, 1024);
  PutU32(emf, 339);
  PutU32(emf, 271);
  return emf + records;
}

// A Windows metafile with the placeable header (96 units per inch): window, a solid brush, the
// null pen, one rectangle, end of file.
inline QByteArray WmfFilledRectangle(int width, int height, quint32 color) {
  QByteArray records;
  auto record = [&records](quint32 words, quint16 function) {
    PutU32(records, words);
    PutU16(records, function);
  };
  record(5, 0x020B);  // window origin
  PutU16(records, 0);
  PutU16(records, 0);
  record(5, 0x020C);  // window extent: y, x
  PutU16(records, quint16(height));
  PutU16(records, quint16(width));
  record(7, 0x02FC);  // brush
  PutU16(records, 0);
  PutU32(records, color);
  PutU16(records, 0);
  record(8, 0x02FA);  // pen: null style
  PutU16(records, 5);
  PutU16(records, 0);
  PutU16(records, 0);
  PutU32(records, 0);
  record(4, 0x012D);  // select the brush
  PutU16(records, 0);
  record(4, 0x012D);  // and the pen
  PutU16(records, 1);
  record(7, 0x041B);  // rectangle: bottom, right, top, left
  PutU16(records, quint16(height));
  PutU16(records, quint16(width));
  PutU16(records, 0);
  PutU16(records, 0);
  record(3, 0x0000);  // end of file

  QByteArray wmf;
  PutU32(wmf, 0x9AC6CDD7);
  PutU16(wmf, 0);
  for (quint16 v : {quint16(0), quint16(0), quint16(width), quint16(height)})
    PutU16(wmf, v);
  PutU16(wmf, 96);
  PutU32(wmf, 0);
  quint16 checksum = 0;
  for (int i = 0; i < 20; i += 2)
    checksum ^= qFromLittleEndian<quint16>(wmf.constData() + i);
  PutU16(wmf, checksum);
  const quint32 words = 9 + static_cast<quint32>(records.size()) / 2;
  PutU16(wmf, 1);
  PutU16(wmf, 9);
  PutU16(wmf, 0x0300);
  PutU32(wmf, words);
  PutU16(wmf, 2);
  PutU32(wmf, 8);
  PutU16(wmf, 0);
  return wmf + records;
}

}  // namespace murmex::test

/*
 * Builds the operator's text for a change of the database link. A headline is chosen by kind, then
 * each post not written follows on its own line; Lost returns its headline alone.
 */
#include "storage/link_news.h"

#include "common/string_table.h"

namespace murmex {

QString LinkNewsText(const LinkNews& news) {
  QStringList lines;
  switch (news.kind) {
    case LinkNews::Kind::Lost:
      return Str(21500);
    case LinkNews::Kind::Restored:
      lines << Str(21502).arg(news.written);
      if (!news.notWritten.isEmpty())
        lines << Str(21503);
      break;
    case LinkNews::Kind::TakenByAnother:
      lines << Str(21504);
      break;
    case LinkNews::Kind::GivenUp:
      lines << Str(21505);
      break;
  }
  lines << news.notWritten;
  return lines.join(u'\n');
}

}  // namespace murmex

// The decision line of the display's result pages: the verdict and the rule that decided it, in
// a colour pair legible from the back of the hall, below the vote figures.
#include "rules/display/decision_look.h"
#include "windows/display/display_form.h"
#include "windows/display/display_form_sizes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStackedWidget>

#include <algorithm>

namespace murmex {

using namespace display_sizes;

namespace {

constexpr const char* kDecisionLabels[] = {"VoteDecisionLabel", "SummaryDecisionLabel"};

}  // namespace

int TDisplayForm::DecisionBandHeight() const {
  return state_.HasDecision() ? Scaled(kDecisionBandHeight) : 0;
}

void TDisplayForm::ShowDecision() {
  const DecisionColors look = DecisionLook(state_.DecisionCarried());
  for (const char* name : kDecisionLabels) {
    QLabel* label = Label(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(look.background));
    palette.setColor(QPalette::WindowText, QColor::fromRgb(look.text));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
    label->setVisible(state_.HasDecision());
  }
}

void TDisplayForm::LayoutDecision() {
  // Without a decision the hidden lines hold no text.
  const QString line = state_.HasDecision() ? state_.DecisionVerdict() + QStringLiteral(" — ") +
                                                  state_.DecisionReason()
                                            : QString();
  const int height = Scaled(kDecisionBandHeight);
  const int margin = Scaled(kMargin);
  const QRect places[] = {
      // Under the vote book, whose height leaves the band free.
      QRect(0, voteNotebook_->geometry().bottom() + 1, width(), height),
      QRect(0, summaryPanel_->height() - height - margin, summaryPanel_->width(), height)};
  for (std::size_t i = 0; i < std::size(kDecisionLabels); ++i) {
    QLabel* label = Label(kDecisionLabels[i]);
    QFont font = label->font();
    font.setBold(true);
    // A long rule is set smaller, down to two thirds, and only then cut with an ellipsis.
    int pixels = Scaled(kHeaderFont);
    const int room = places[i].width() - 2 * margin;
    font.setPixelSize(pixels);
    while (pixels > Scaled(kHeaderFont) * 2 / 3 &&
           QFontMetrics(font).horizontalAdvance(line) > room)
      font.setPixelSize(--pixels);
    label->setFont(font);
    label->setText(QFontMetrics(font).elidedText(line, Qt::ElideRight, room));
    label->setAccessibleName(line);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(places[i]);
    label->raise();
  }
}

}  // namespace murmex

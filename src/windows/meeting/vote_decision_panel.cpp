/*
 * Shows the decision part of the vote dashboard and passes a typed majority rule to the
 * VoteSession. The panel holds no state of its own beyond its widgets. ApplyRule hands the text to
 * the session and reads the outcome back from the session's view. ShowView repaints every widget
 * from a VoteDashView, except the rule field while the operator is typing in it.
 */
#include "windows/meeting/vote_decision_panel.h"

#include "common/string_table.h"
#include "rules/display/decision_look.h"
#include "rules/meeting/vote_session.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace murmex {

namespace {

// Builds a read-only label whose text can still be selected and copied with the mouse. The object
// name lets tests find it, and the accessible name is what screen readers announce.
QLabel* MakeShow(QWidget* parent, const char* name, const QString& accessible) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAccessibleName(accessible);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// Turns a caption into an accessible name by removing the mnemonic ampersand and the outer spaces.
// For example, a caption "&Rule " becomes "Rule".
QString Plain(int id) {
  return Str(id).remove(QLatin1Char('&')).trimmed();
}

}  // namespace

VoteDecisionPanel::VoteDecisionPanel(VoteSession& session, QWidget* parent)
    : QGroupBox(parent), session_(session) {
  setObjectName(QStringLiteral("VoteDecisionPanel"));
  auto* grid = new QGridLayout(this);
  auto* ruleLabel = new QLabel(Str(22505), this);
  ruleEdit_ = new QLineEdit(this);
  ruleEdit_->setObjectName(QStringLiteral("MajorityRuleEdit"));
  ruleEdit_->setAccessibleName(Plain(22505));
  ruleEdit_->setToolTip(Str(22506));
  // Makes the field wide enough for a long sample rule in its own font, plus 16 pixels for the
  // frame.
  ruleEdit_->setMinimumWidth(
      QFontMetrics(ruleEdit_->font())
          .horizontalAdvance(QStringLiteral("present>=3/4;abstain=against;perhead")) +
      16);
  ruleLabel->setBuddy(ruleEdit_);
  ruleWords_ = MakeShow(this, "MajorityRuleWords", Str(22509));
  ruleFault_ = MakeShow(this, "MajorityRuleFault", Str(22513));
  // The fault text is set apart in its own colour and wraps, so a long fault does not widen the
  // panel.
  ruleFault_->setStyleSheet(QStringLiteral("color: #B71C1C;"));
  ruleFault_->setWordWrap(true);
  auto* quorumLabel = new QLabel(Str(22508), this);
  quorum_ = MakeShow(this, "QuorumShow", Plain(22508));
  quorumLabel->setBuddy(quorum_);
  auto* decisionLabel = new QLabel(Str(22502), this);
  decision_ = MakeShow(this, "DecisionShow", Plain(22502));
  QFont bold = decision_->font();
  bold.setBold(true);
  decision_->setFont(bold);
  // One line with its padding, whether a decision is shown or not: the dashboard keeps its size.
  decision_->setMinimumHeight(QFontMetrics(bold).height() + 10);
  // With the Ignored horizontal policy, a long decision text does not push the panel wider.
  decision_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  decisionLabel->setBuddy(decision_);

  grid->addWidget(ruleLabel, 0, 0);
  grid->addWidget(ruleEdit_, 0, 1);
  grid->addWidget(ruleWords_, 0, 2);
  grid->addWidget(ruleFault_, 1, 1, 1, 2);
  grid->addWidget(quorumLabel, 2, 0);
  grid->addWidget(quorum_, 2, 1, 1, 2);
  grid->addWidget(decisionLabel, 3, 0);
  grid->addWidget(decision_, 3, 1, 1, 2);
  // Only the third column stretches, so the rule field and the labels keep their natural widths.
  grid->setColumnStretch(2, 1);

  // Runs on Return or when the field loses focus.
  connect(ruleEdit_, &QLineEdit::editingFinished, this, &VoteDecisionPanel::ApplyRule);
}

void VoteDecisionPanel::ApplyRule() {
  // Leaving the field without changing the text does not call SetRule again.
  if (ruleEdit_->text() == session_.View().rule)
    return;
  // A refused text is named with its fault in the view; the field shows the rule that stays.
  static_cast<void>(session_.SetRule(ruleEdit_->text()));
  // The field is reset to the session's rule. A refused text is replaced by the rule still in
  // force; an accepted one shows as the session keeps it.
  ruleEdit_->setText(session_.View().rule);
  // Repaints from the session's fresh view, which carries any fault from SetRule.
  ShowView(session_.View());
}

void VoteDecisionPanel::ShowView(const VoteDashView& view) {
  ruleEdit_->setEnabled(view.buttons.inputs);
  // A view refresh while the operator types does not overwrite the unfinished text.
  if (!ruleEdit_->hasFocus())
    ruleEdit_->setText(view.rule);
  // The plain-words line comes from the decision rule object itself, not from a text in the view.
  ruleWords_->setText(MajorityRuleWords(session_.Decisions().Rule()));
  ruleFault_->setText(view.ruleFault);
  // The fault line takes space only when there is a fault.
  ruleFault_->setVisible(!view.ruleFault.isEmpty());
  quorum_->setText(view.quorum);
  decision_->setText(view.decision);
  decision_->setAccessibleDescription(view.decision);
  const DecisionColors look = DecisionLook(view.carried);
  // With no decision there is no style, so the label shows no coloured box. Otherwise each colour
  // is written as six zero-padded hex digits; for example, 255 becomes "0000ff".
  decision_->setStyleSheet(view.decision.isEmpty()
                               ? QString()
                               : QStringLiteral("color: #%1; background-color: #%2; padding: 4px;")
                                     .arg(look.text, 6, 16, QLatin1Char('0'))
                                     .arg(look.background, 6, 16, QLatin1Char('0')));
}

}  // namespace murmex

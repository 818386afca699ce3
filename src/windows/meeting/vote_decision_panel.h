#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;

namespace murmex {

class VoteSession;
struct VoteDashView;

// The vote dashboard's decision part: the majority rule of the next vote (changeable until
// Start), the hall's quorum and, once the vote is over, the decision with the rule that decided
// it. The rules live in the session; this panel only shows them and hands on the rule typed.
class VoteDecisionPanel : public QGroupBox {
  Q_OBJECT
 public:
  VoteDecisionPanel(VoteSession& session, QWidget* parent = nullptr);

  void ShowView(const VoteDashView& view);
  // The rule typed is handed to the session; a text that is no rule is refused with its fault
  // shown beside it, and the field shows the rule that stays.
  void ApplyRule();

  QLineEdit* RuleEdit() const { return ruleEdit_; }
  QLabel* RuleWords() const { return ruleWords_; }
  QLabel* RuleFault() const { return ruleFault_; }
  QLabel* QuorumShow() const { return quorum_; }
  QLabel* DecisionShow() const { return decision_; }

 private:
  VoteSession& session_;
  QLineEdit* ruleEdit_ = nullptr;
  QLabel* ruleWords_ = nullptr;
  QLabel* ruleFault_ = nullptr;
  QLabel* quorum_ = nullptr;
  QLabel* decision_ = nullptr;
};

}  // namespace murmex
